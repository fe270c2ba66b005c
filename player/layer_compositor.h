#pragma once

#include "core/records.h"
#include "media/masked_image_list.h"
#include "media/media_toolbox.h"
#include "player/element_routines.h"
#include "player/media_elements.h"
#include "player/page_archive.h"
#include "platform/media_player.h"

#include <QImage>
#include <QSize>
#include <array>
#include <memory>
#include <optional>
#include <vector>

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
    // Characters (24) and animations (26 to 29) are frame strips; the
    // panorama (25) keeps its whole picture beside its layer.
    static constexpr int kLastStripLayer = 29;
    // The slot of a character's or animation's layer that has finished
    // while a pre-loaded successor waits.
    static constexpr int kFinishedSlot = -1000;

    struct Layer {
        media::MaskedImageList list;
        // 0: no list; -1: a list (prepared, or shown without action); a
        // record index: the element shown holds an action.
        int slot = 0;
        bool autoDisappear = false;
        // Strip layers: the pre-loading met another element of the layer
        // while it was in use, and that one's strip is another file.
        bool preloadInUse = false;
        bool preloadOther = false;
        QString fileName;  // the strip the list was cut from
    };

    // The cells of the character or animation being played.
    struct StripCells {
        int kind = 0;
        int frame = 0;
        int frames = 0;        // images in the layer's list
        bool transparent = false;
        QImage saved;          // the page under the element
        int cycles = 0;        // counted characters
        int cyclesDone = 0;
        int arrivalX = 0;      // moving animations
        int arrivalY = 0;
        int segments = 1;
        int segment = 0;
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
    // A frame drawn into the background at the zone rectangle of
    // ElementRec's kind.
    void InsertFrameIntoBackground(const QImage& frame);

    // The players of characters' sounds; none: characters meant to play
    // with their sound play two counted cycles.
    void setMediaPlayers(platform::MediaPlayerFactory* players) { music_->players = players; }
    // The music player, which also plays a character's sound, and its
    // record (0 none, -1 without action, else the record index).
    platform::MediaPlayer* MusicPlayer() const { return music_->player.get(); }
    int MusicRecord() const { return music_->record; }
    // The music channel shared with the media elements.
    void setMusic(std::shared_ptr<MusicChannel> music) { music_ = std::move(music); }

    // The frame routines: 40 frames while the sound plays, 41 counted
    // cycles, 42 moving to the arrival point.
    void frameStrips(int number, transitions::TransitionState& state,
                     const transitions::TransitionInputs& inputs) override;
    // A finished strip layer (slot kFinishedSlot) whose successor waits:
    // the rest of the journal's elements of kind pre-loaded again from
    // ElementRec's record on, or after it when the successor's strip is the
    // layer's own (the list then stays).
    void ReloadLayerStrip(bool otherPicture, int kind);
    // The character, animation and strip layer cells cleared, and a
    // character's sound still playing freed.
    void StopCharacters();
    void stopElements() override { StopCharacters(); }
    const std::optional<StripCells>& strip() const { return strip_; }
    // The panorama: its whole picture, the top-left of its visible part and
    // its record.
    const QImage& PanoramaBitmap() const { return panorama_; }
    int PanoramaX() const { return panoramaX_; }
    int PanoramaY() const { return panoramaY_; }
    int PanoramaRecord() const { return panoramaRecord_; }
    // The top-left of the panorama's visible part after a scroll.
    void setPanoramaPosition(int x, int y) {
        panoramaX_ = x;
        panoramaY_ = y;
    }
    int slotOf(int kind) const override {
        return kind >= 0 && kind <= kLastStripLayer ? layers_[std::size_t(kind)].slot : 0;
    }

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
    void preloadStrip(Layer& layer, const core::TElementRecord& r);
    void preloadPanorama(Layer& layer, const core::TElementRecord& r);
    // A picture of the run before of w x h whose memory the next decode may
    // fill (null when none is left).
    QImage spareOf(int w, int h);
    // Loads r's picture at w x h (nothing when it cannot be loaded).
    std::optional<QImage> loadAt(const core::TElementRecord& r, int w, int h);
    // The record's picture into c, from the run's page archive or its file,
    // with the pre-loading's tags.
    bool preloadPicture(media::PictureTarget& c, const core::TElementRecord& r);
    void SetUpStrip();
    // The scratch bitmap of the element's size, made once per size.
    QImage& scratch(int w, int h);
    // Frame i over the scratch bitmap (the background first with a key),
    // copied onto the page at (x, y).
    void drawFrameAt(int x, int y, const QImage& under, bool withFrame);
    void endCounted(transitions::TransitionState& state, const transitions::TransitionInputs& in);
    void stepMoving(transitions::TransitionState& state, const transitions::TransitionInputs& in);
    void releaseStrip();
    // The character's sound (ElementRec's Text) opened and played on the
    // music player; false when it cannot be opened (the player is freed).
    bool playCharacterSound();
    void freeSound();
    void insertAt(const QImage& picture, int x, int y, int addFailure, int replaceFailure,
                  int createFailure);
    QString msg(int n) const;
    QSize presentationSize() const;

    media::MediaToolbox& toolbox_;
    PageArchive& archive_;
    PageSequencer* seq_ = nullptr;
    std::array<Layer, kLastStripLayer + 1> layers_{};
    std::optional<StripCells> strip_;
    QImage panorama_;
    int panoramaX_ = 0;
    int panoramaY_ = 0;
    int panoramaRecord_ = 0;
    QImage scratch_;
    // The pictures of the lists released for the coming pre-loading, reused
    // for pictures of their size and freed when it ends.
    std::vector<QImage> spares_;
    std::shared_ptr<MusicChannel> music_ = std::make_shared<MusicChannel>();
    bool backgroundPresent_ = false;
    bool archiveForRun_ = false;
};

}  // namespace player
