#pragma once

#include "core/records.h"
#include "media/colours.h"
#include "player/element_routines.h"

#include <QImage>
#include <array>
#include <functional>
#include <memory>

namespace player {

class LayerCompositor;
class PageSequencer;

// The text elements (kinds 30 to 49) and hot zones (50 to 59) of the page:
// texts are drawn onto the page through their key colour, zones are only
// their rectangle and action.
class TextElements {
public:
    static constexpr int kFirstText = 30;
    static constexpr int kLastText = 49;
    static constexpr int kFirstZone = 50;
    static constexpr int kLastZone = 59;

    struct TextCell {
        // 0: none; -1 shown without action; else the record of the shown
        // text that holds an action.
        int slot = 0;
        bool autoDisappear = false;
    };

    TextElements(std::shared_ptr<LayerCompositor> layers, std::function<QString(int)> message);
    void attach(PageSequencer& sequencer) { seq_ = &sequencer; }

    // The text of ElementRec rendered into WorkBitmap over the page under
    // its rectangle, then shown by its transition.
    void ShowTextElement();
    // A zone: its action now with OnClick "non", else the next element.
    void ShowHotZone();
    // A text of the run being pre-loaded: its auto-disappear byte.
    void preload(const core::TElementRecord& element);
    // Before a jump: every shown auto-disappearing text is erased to the
    // background (black without one) at its zone's rectangle.
    void clearAutoDisappearing();
    void StopTexts();
    void StopZones();

    const TextCell& text(int kind) const { return texts_.at(std::size_t(kind - kFirstText)); }
    int zoneCell(int kind) const { return zones_.at(std::size_t(kind - kFirstZone)); }

    // The routines of the dispatch table this serves.
    static void install(const std::shared_ptr<TextElements>& self, ElementRoutines& routines);

private:
    std::shared_ptr<LayerCompositor> layers_;
    std::function<QString(int)> message_;
    PageSequencer* seq_ = nullptr;
    std::array<TextCell, kLastText - kFirstText + 1> texts_{};
    std::array<int, kLastZone - kFirstZone + 1> zones_{};
};

// The text of a text element, rendered with its key colour into a picture
// of its size and composed over under (the page beneath its rectangle),
// as a masked image list draws it.
QImage ComposeTextElement(const core::TElementRecord& element, const QImage& under,
                          const std::function<QString(int)>& message);

}  // namespace player
