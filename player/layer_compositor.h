#pragma once

#include "core/records.h"
#include "media/masked_image_list.h"
#include "media/media_toolbox.h"
#include "player/element_routines.h"
#include "player/page_archive.h"

#include <QImage>
#include <QSize>
#include <array>
#include <memory>
#include <optional>

namespace player {

class PageSequencer;

// The layers of the picture kinds 3 to 23: one masked image list per kind,
// holding the run's pictures of that layer in play order, each keyed by its
// own exact colour (white for message 201, black for 202, the picture's
// bottom-left pixel for 203, none otherwise). The sequencer pre-loads every
// picture of a run before it starts, so showing one only takes the first
// image out of its list.
//
// Layer 3 is the page background and lives across pages: its image 0 is
// the page as drawn so far under the elements, kept up to date by
// InsertIntoBackground.
//
// Fresh bitmaps are white where nothing covers them (a picture smaller
// than its element, the element's bitmap before its image is drawn), as the
// picture controls make them. Every stretch before keying is
// nearest-neighbour, so no blended colour can escape the key.
class LayerCompositor : public PageRoutines {
public:
    static constexpr int kFirstLayer = 3;
    static constexpr int kLastLayer = 23;
    static constexpr int kMaxSide = 16384;

    struct Layer {
        media::MaskedImageList list;
        // 0: no list; -1: a list (prepared, or shown without action); a
        // record index: the element shown holds an action.
        int slot = 0;
        bool autoDisappear = false;
    };

    LayerCompositor(media::MediaToolbox& toolbox, PageArchive& archive);

    // The sequencer whose page and play state the layers draw on; set once,
    // before the first run.
    void attach(PageSequencer& sequencer) { seq_ = &sequencer; }

    // The page routines.
    void releaseLayers() override;
    void preloadStarting() override;
    void preload(int index, const core::TElementRecord& element) override;
    void preloadDone() override;
    void ClearAllLayers() override;

    // Shows ElementRec (kinds 3 to 23) by its transition.
    void ShowPictureLayer();
    // Erases ElementRec's rectangle to the background (black without one)
    // by its transition.
    void ClearPictureElement();
    // ElementRec's WorkBitmap drawn into the background at its rectangle.
    void InsertIntoBackground();

    // A new activation: no background yet.
    void activate();

    bool BackgroundPresent() const { return backgroundPresent_; }
    const Layer& layer(int kind) const { return layers_.at(std::size_t(kind)); }
    // The background at the presentation size (black where none).
    QImage backgroundPicture() const;

    // The element routines of the sequencer's dispatch table that this
    // compositor serves.
    static void install(const std::shared_ptr<LayerCompositor>& self, ElementRoutines& routines);

private:
    Layer* layerOf(int kind);
    std::optional<media::WinColour> keyOf(const QString& effect, const QImage& picture) const;
    bool isTransparencyFilter(const QString& effect) const;
    void ok(const QString& text) const;
    QString msg(int n) const;
    QSize presentationSize() const;

    media::MediaToolbox& toolbox_;
    PageArchive& archive_;
    PageSequencer* seq_ = nullptr;
    std::array<Layer, kLastLayer + 1> layers_{};
    bool backgroundPresent_ = false;
    bool archiveForRun_ = false;
};

}  // namespace player
