#pragma once

#include "player/element_routines.h"
#include "player/text_elements.h"

#include <functional>
#include <memory>

namespace player {

// The page routines of the player: the layers and the media (the base the
// other calls go to), then the texts and zones, the window's keyword list
// and long text (hidden before a jump) and the actions that reach outside
// the page.
class PlayerRoutines : public PageRoutines {
public:
    PlayerRoutines(std::shared_ptr<PageRoutines> base, std::shared_ptr<TextElements> texts)
        : base_(std::move(base)), texts_(std::move(texts)) {}

    // HideKeywordList and HideLongText, from the window.
    std::function<void()> hideControls;
    // Actions 284 to 288.
    std::function<void(int message, const QString& p1, const QString& p2)> otherAction;

    void releaseLayers() override { base_->releaseLayers(); }
    void stopElements() override {
        base_->stopElements();
        texts_->StopTexts();
        texts_->StopZones();
    }
    void clearBackgroundMusic() override { base_->clearBackgroundMusic(); }
    void preloadStarting() override { base_->preloadStarting(); }
    void preloadDone() override { base_->preloadDone(); }
    void preload(int index, const core::TElementRecord& element) override {
        base_->preload(index, element);
        texts_->preload(element);
    }
    void frameStrips(int number, transitions::TransitionState& state,
                     const transitions::TransitionInputs& inputs) override {
        base_->frameStrips(number, state, inputs);
    }
    int slotOf(int kind) const override {
        if (kind >= TextElements::kFirstText && kind <= TextElements::kLastText) {
            return texts_->text(kind).slot;
        }
        return base_->slotOf(kind);
    }
    void ClearAllLayers() override {
        base_->ClearAllLayers();
        texts_->clearAutoDisappearing();
        if (hideControls) {
            hideControls();
        }
    }
    void runOtherAction(int message, const QString& p1, const QString& p2) override {
        if (otherAction) {
            otherAction(message, p1, p2);
        }
    }
    void toggleVideo() override { base_->toggleVideo(); }
    void toggleMusic() override { base_->toggleMusic(); }

private:
    std::shared_ptr<PageRoutines> base_;
    std::shared_ptr<TextElements> texts_;
};

}  // namespace player
