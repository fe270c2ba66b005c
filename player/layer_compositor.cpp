#include "player/layer_compositor.h"

#include "core/kinds.h"
#include "gif/gif_layout.h"
#include "media/media_messages.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
#include "raster/rounding.h"
#include "player/media_access.h"
#include "player/messages.h"
#include "player/page_sequencer.h"

#include <cstring>

namespace player {

namespace {

constexpr int kNoTransition = 220;
constexpr int kBackgroundNotRemoved = 401;
constexpr int kShownNotRemoved = 402;
constexpr int kBackgroundNotAdded = 403;
constexpr int kBackgroundNotReplaced = 404;
constexpr int kBackgroundNotCreated = 405;
constexpr int kFrameNotAdded = 406;
constexpr int kFrameNotReplaced = 407;
constexpr int kFrameNotCreated = 408;
// A character's mode: with its sound; the counted mode that replaces it.
constexpr int kWithSound = 194;
constexpr int kCountedMode = 195;
// The keywords of the frame routines 40, 41 and 42.
constexpr int kFramesWhileSound = 259;
constexpr int kFramesCounted = 260;
constexpr int kFramesMoving = 261;

// picture copied onto canvas with its top-left corner at (x, y), clipped.
void CopyOnto(QImage& canvas, const QImage& picture, int x, int y) {
    if (picture.isNull() || canvas.isNull()) {
        return;
    }
    const int x0 = std::max(0, -x);
    const int y0 = std::max(0, -y);
    const int x1 = std::min(picture.width(), canvas.width() - x);
    const int y1 = std::min(picture.height(), canvas.height() - y);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    const QImage source = picture.format() == QImage::Format_RGB32
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGB32);
    for (int sy = y0; sy < y1; ++sy) {
        const QRgb* src = reinterpret_cast<const QRgb*>(source.constScanLine(sy));
        QRgb* dst = reinterpret_cast<QRgb*>(canvas.scanLine(y + sy)) + x;
        std::memcpy(dst + x0, src + x0, std::size_t(x1 - x0) * sizeof(QRgb));
    }
}

// The rectangle (x, y, w, h) of source into into, reusing its memory when
// it has that size already; the parts outside source are black.
void CopyRectInto(QImage& into, const QImage& source, int x, int y, int w, int h) {
    if (into.width() != w || into.height() != h || into.format() != QImage::Format_RGB32) {
        into = QImage(w, h, QImage::Format_RGB32);
    }
    if (x < 0 || y < 0 || x + w > source.width() || y + h > source.height() ||
        source.format() != QImage::Format_RGB32) {
        into = media::CopyRectOf(source, x, y, w, h);
        return;
    }
    for (int row = 0; row < h; ++row) {
        std::memcpy(into.scanLine(row), source.constScanLine(y + row) + std::size_t(x) * 4,
                    std::size_t(w) * 4);
    }
}

QImage Filled(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

LayerCompositor::LayerCompositor(media::MediaToolbox& toolbox, PageArchive& archive)
    : toolbox_(toolbox), archive_(archive) {}

void LayerCompositor::install(const std::shared_ptr<LayerCompositor>& self,
                              ElementRoutines& routines) {
    struct Show : ElementRoutine {
        std::shared_ptr<LayerCompositor> c;
        void show(PageSequencer&) override { c->ShowPictureLayer(); }
    };
    struct Clear : ElementRoutine {
        std::shared_ptr<LayerCompositor> c;
        void show(PageSequencer&) override { c->ClearPictureElement(); }
    };
    auto show = std::make_shared<Show>();
    show->c = self;
    auto clear = std::make_shared<Clear>();
    clear->c = self;
    routines[std::size_t(ElementRoutineId::ShowPictureLayer)] = show;
    routines[std::size_t(ElementRoutineId::ClearPictureElement)] = clear;
}

QString LayerCompositor::msg(int n) const { return toolbox_.msg(n); }

void LayerCompositor::ok(const QString& text) const {
    if (toolbox_.host().showMessage) {
        toolbox_.host().showMessage(text);
    }
}

QSize LayerCompositor::presentationSize() const {
    return seq_ ? seq_->settings().presentationSize : QSize();
}

LayerCompositor::Layer* LayerCompositor::layerOf(int kind) {
    if (kind < kFirstLayer || kind > kLastStripLayer) {
        return nullptr;
    }
    return &layers_[std::size_t(kind)];
}

bool LayerCompositor::isTransparencyFilter(const QString& effect) const {
    return effect == msg(media::msg::kTransparentWhite) ||
           effect == msg(media::msg::kTransparentBlack) ||
           effect == msg(media::msg::kTransparentCorner);
}

std::optional<media::WinColour> LayerCompositor::keyOf(const QString& effect,
                                                       const QImage& picture) const {
    if (effect == msg(media::msg::kTransparentWhite)) {
        return media::kClWhite;
    }
    if (effect == msg(media::msg::kTransparentBlack)) {
        return media::kClBlack;
    }
    if (effect == msg(media::msg::kTransparentCorner)) {
        return media::BottomLeftColour(picture);
    }
    return std::nullopt;
}

void LayerCompositor::activate() {
    for (Layer& l : layers_) {
        l.list.TakePictures(spares_);
        l = Layer{};
    }
    backgroundPresent_ = false;
}

void LayerCompositor::releaseLayers() {
    for (int k = kFirstLayer + 1; k <= kLastStripLayer; ++k) {
        layers_[std::size_t(k)].list.TakePictures(spares_);
        layers_[std::size_t(k)] = Layer{};
    }
    if (!panorama_.isNull()) {
        spares_.push_back(std::move(panorama_));
    }
    panorama_ = QImage();
    panoramaRecord_ = 0;
}

void LayerCompositor::preloadStarting() {
    archiveForRun_ = false;
    if (archive_.UseArchives && seq_) {
        // A missing archive (message 59 shown): this page's pictures come
        // from their files.
        archiveForRun_ = archive_.OpenPageArchive(seq_->state().PlayPage);
    }
}

void LayerCompositor::preloadDone() {
    if (archiveForRun_) {
        archive_.Close();
    }
    archiveForRun_ = false;
    spares_.clear();
}

QImage LayerCompositor::spareOf(int w, int h) {
    for (std::size_t i = 0; i < spares_.size(); ++i) {
        if (spares_[i].width() == w && spares_[i].height() == h) {
            QImage spare = std::move(spares_[i]);
            spares_[i] = std::move(spares_.back());
            spares_.pop_back();
            return spare;
        }
    }
    return QImage();
}

void LayerCompositor::preload(int, const core::TElementRecord& r) {
    Layer* layer = layerOf(r.Kind);
    if (!layer) {
        return;  // the panorama and texts are not layers of pictures
    }
    if (r.Kind == core::kind::Panorama) {
        preloadPanorama(*layer, r);
        return;
    }
    if (r.Kind > kLastLayer) {
        preloadStrip(*layer, r);
        return;
    }
    const int w = r.Width;
    const int h = r.Height;
    if (layer->slot == 0) {
        layer->slot = -1;
        layer->list = media::MaskedImageList(w, h);
        layer->autoDisappear = false;
    }
    // Each picture at its own size; a picture that does not load keeps its
    // place as an empty entry (loadAt or the loader has shown the message).
    const std::optional<QImage> picture = loadAt(r, w, h);
    if (!picture) {
        layer->list.AddEmpty();
        return;
    }
    if (layer->list.AddMasked(*picture, keyOf(r.Effect, *picture)) < 0) {
        ok(r.FileName + u' ' + msg(media::msg::kCouldNotLoad));
        layer->list.AddEmpty();
    }
}

QImage LayerCompositor::backgroundPicture() const {
    const QSize size = presentationSize();
    QImage page = Filled(size.width(), size.height(), Qt::black);
    if (backgroundPresent_) {
        layers_[core::kind::Background].list.Draw(page, 0, 0, 0,
                                                  media::MaskedImageList::DrawingStyle::Normal);
    }
    return page;
}

void LayerCompositor::ShowPictureLayer() {
    PlayState& s = seq_->state();
    core::TElementRecord& e = s.ElementRec;
    Layer* layer = layerOf(e.Kind);
    const int w = std::clamp(e.Width, 1, kMaxSide);
    const int h = std::clamp(e.Height, 1, kMaxSide);
    if (e.Kind == core::kind::Panorama) {
        if (layer && layer->preloadInUse && layer->slot == kFinishedSlot) {
            panorama_ = QImage();
            ReloadLayerStrip(layer->preloadOther, e.Kind);
        }
        // The centred part of the whole picture.
        const bool hasAction = e.Action != msg(msg::kNoAction);
        seq_->zones().store(e.Kind, e.Left, e.Top, e.Width, e.Height, hasAction ? s.PageIndex : 0);
        panoramaRecord_ = s.PageIndex;
        panoramaX_ = (panorama_.width() - w) / 2;
        panoramaY_ = (panorama_.height() - h) / 2;
        s.WorkWidth = w;
        s.WorkHeight = h;
        s.WorkBitmap = panorama_.isNull() ? media::CopyRectOf(seq_->Im1(), e.Left, e.Top, w, h)
                                          : media::CopyRectOf(panorama_, panoramaX_, panoramaY_, w, h);
        if (e.Transition == msg(kNoTransition)) {
            CopyOnto(seq_->Im1(), s.WorkBitmap, e.Left, e.Top);
            e.Transition = msg(msg::kImmediateDisplay);
            emit seq_->repaint();
        }
        if (hasAction) {
            layer->slot = s.PageIndex;
            if (e.OnClick != u"oui") {
                s.ActionPending = true;
            }
        } else {
            layer->slot = -1;
        }
        layer->autoDisappear = e.AutoDisappear == u"oui";
        seq_->StartTransition();
        return;
    }
    if (layer && e.Kind > kLastLayer) {
        SetUpStrip();
        return;
    }
    if (!layer) {
        // Not a layer of pictures: drawn at once as nothing.
        s.WorkBitmap = QImage();
        e.Transition = msg(msg::kImmediateDisplay);
        seq_->StartTransition();
        return;
    }
    if (e.Kind == core::kind::Background) {
        if (backgroundPresent_ && layer->list.Count() > 1) {
            if (!layer->list.Delete(0)) {
                ok(msg(kBackgroundNotRemoved));
            }
        } else if (!backgroundPresent_) {
            backgroundPresent_ = true;
        }
    }
    s.WorkWidth = w;
    s.WorkHeight = h;
    if (!layer->list.HasPicture(0)) {
        // A picture that could not be loaded draws nothing.
        s.WorkBitmap = media::CopyRectOf(seq_->Im1(), e.Left, e.Top, w, h);
    } else if (isTransparencyFilter(e.Effect)) {
        s.WorkBitmap = media::CopyRectOf(seq_->Im1(), e.Left, e.Top, w, h);
        layer->list.Draw(s.WorkBitmap, 0, 0, 0, media::MaskedImageList::DrawingStyle::Transparent);
    } else {
        s.WorkBitmap = Filled(w, h, Qt::white);
        layer->list.Draw(s.WorkBitmap, 0, 0, 0, media::MaskedImageList::DrawingStyle::Normal);
    }
    if (s.ReverseNextPending) {
        e.Transition = transitions::CounterpartTransition(e.Transition, seq_->lang());
        s.ReverseNextPending = false;
    }
    if (e.ToBackground == u"oui") {
        InsertIntoBackground();
    }
    if (e.Transition == msg(kNoTransition)) {
        CopyOnto(seq_->Im1(), s.WorkBitmap, e.Left, e.Top);
        e.Transition = msg(msg::kImmediateDisplay);
        emit seq_->repaint();
    }
    if (e.Action != msg(msg::kNoAction)) {
        layer->slot = s.PageIndex;
        if (e.OnClick != u"oui") {
            s.ActionPending = true;
        }
    } else {
        layer->slot = -1;
    }
    layer->autoDisappear = e.AutoDisappear == u"oui";
    if (e.Kind != core::kind::Background) {
        const bool removed = layer->list.Count() < 2 ? (layer->list.Clear(), true)
                                                     : layer->list.Delete(0);
        if (!removed) {
            ok(msg(kShownNotRemoved));
        }
    }
    seq_->StartTransition();
}

void LayerCompositor::ClearPictureElement() {
    PlayState& s = seq_->state();
    const core::TElementRecord& e = s.ElementRec;
    const int w = std::clamp(e.Width, 1, kMaxSide);
    const int h = std::clamp(e.Height, 1, kMaxSide);
    s.WorkBitmap = backgroundPresent_ ? media::CopyRectOf(backgroundPicture(), e.Left, e.Top, w, h)
                                      : Filled(w, h, Qt::black);
    s.WorkWidth = w;
    s.WorkHeight = h;
    seq_->StartTransition(true);
}

void LayerCompositor::InsertIntoBackground() {
    const PlayState& s = seq_->state();
    insertAt(s.WorkBitmap, s.ElementRec.Left, s.ElementRec.Top, kBackgroundNotAdded,
             kBackgroundNotReplaced, kBackgroundNotCreated);
}

void LayerCompositor::InsertFrameIntoBackground(const QImage& frame) {
    const ZoneTable::Zone& z = seq_->zones().zone(seq_->state().ElementRec.Kind);
    insertAt(frame, z.ZoneLeft, z.ZoneTop, kFrameNotAdded, kFrameNotReplaced, kFrameNotCreated);
}

void LayerCompositor::insertAt(const QImage& picture, int x, int y, int addFailure,
                               int replaceFailure, int createFailure) {
    QImage page = backgroundPicture();
    CopyOnto(page, picture, x, y);
    Layer& bg = layers_[core::kind::Background];
    if (backgroundPresent_) {
        if (bg.list.Count() <= 1) {
            bg.list = media::MaskedImageList(page.width(), page.height());
            if (bg.list.AddMasked(page, std::nullopt) < 0) {
                ok(msg(addFailure));
            }
        } else if (!bg.list.Replace(0, page, std::nullopt)) {
            ok(msg(replaceFailure));
        }
        return;
    }
    bg.slot = -1;
    bg.autoDisappear = false;
    bg.list = media::MaskedImageList(page.width(), page.height());
    if (bg.list.AddMasked(page, std::nullopt) < 0) {
        ok(msg(createFailure));
    }
    backgroundPresent_ = true;
}

void LayerCompositor::ClearAllLayers() {
    const QImage page = backgroundPicture();
    for (int k = kFirstLayer + 1; k <= kLastStripLayer; ++k) {
        const Layer& l = layers_[std::size_t(k)];
        if (l.slot == 0 || !l.autoDisappear) {
            continue;
        }
        const ZoneTable::Zone& z = seq_->zones().zone(k);
        CopyOnto(seq_->Im1(), media::CopyRectOf(page, z.ZoneLeft, z.ZoneTop, z.ZoneWidth,
                                                 z.ZoneHeight),
                 z.ZoneLeft, z.ZoneTop);
    }
    emit seq_->repaint();
}

// Frame strips -------------------------------------------------------------

void LayerCompositor::preloadStrip(Layer& layer, const core::TElementRecord& r) {
    if (layer.slot != 0) {
        // The layer is still in use: the first such element waits.
        if (!layer.preloadInUse) {
            layer.preloadInUse = true;
            layer.preloadOther = layer.fileName != r.FileName;
        }
        return;
    }
    const int frames = r.Colour1;
    const int w = r.Width;
    const int h = r.Height;
    layer.slot = -1;
    layer.list = media::MaskedImageList(std::max(w, 0), std::max(h, 0));
    layer.autoDisappear = false;
    layer.preloadInUse = false;
    layer.preloadOther = false;
    layer.fileName = r.FileName;
    if (frames < 1) {
        return;  // no frame: the element ends at its first tick
    }
    const qint64 stripWidth = qint64(w) * frames;
    if (w <= 0 || h <= 0 || stripWidth > kMaxSide || h > kMaxSide ||
        media::PixelBytes(stripWidth, h) > toolbox_.host().options.PictureMemoryBudgetBytes) {
        ok(r.FileName + u' ' + msg(media::msg::kCouldNotLoad));
        return;
    }
    media::PictureTarget c(int(stripWidth), h);
    c.Stretch = true;
    c.Spare = spareOf(int(stripWidth), h);
    // No bitmap yet: every loader makes its own, white where it leaves
    // something uncovered.
    const bool loaded = preloadPicture(c, r);
    if (!loaded) {
        return;
    }
    QImage strip = c.Picture.isNull() ? Filled(int(stripWidth), h, Qt::white) : c.Picture;
    if (strip.size() != QSize(int(stripWidth), h)) {
        strip = gif::StretchNearest(strip.convertToFormat(QImage::Format_RGB32),
                                    QSize(int(stripWidth), h));
    }
    bool cut = true;
    media::SplitStripToImageList(strip, layer.list, frames, h, w, keyOf(r.Effect, strip),
                                 [&](int) { cut = false; });
    if (!cut) {
        ok(r.FileName + msg(media::msg::kCannotCut));
    }
}

bool LayerCompositor::preloadPicture(media::PictureTarget& c, const core::TElementRecord& r) {
    if (archiveForRun_) {
        return ShowElementPictureFromArchive(toolbox_, archive_, c, r.FileName, tags::kPreload1,
                                             tags::kPreload2, media::WinColour(r.Colour1),
                                             media::WinColour(r.Colour2), r.Text, r.Effect);
    }
    return toolbox_.ShowElementPicture(c, r.FileName, tags::kPreload1, tags::kPreload2,
                                       media::WinColour(r.Colour1), media::WinColour(r.Colour2),
                                       r.Text, r.Effect);
}

std::optional<QImage> LayerCompositor::loadAt(const core::TElementRecord& r, int w, int h) {
    // Within the sides and the memory budget.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        media::PixelBytes(w, h) > toolbox_.host().options.PictureMemoryBudgetBytes) {
        ok(r.FileName + u' ' + msg(media::msg::kCouldNotLoad));
        return std::nullopt;
    }
    media::PictureTarget c(w, h);
    c.Stretch = true;
    c.Spare = spareOf(w, h);
    // No bitmap yet: every loader makes its own, white where it leaves
    // something uncovered.
    const bool loaded = preloadPicture(c, r);
    if (!loaded) {
        return std::nullopt;
    }
    QImage picture = c.Picture.isNull() ? Filled(w, h, Qt::white) : c.Picture;
    if (picture.size() != QSize(w, h)) {
        picture = gif::StretchNearest(picture.convertToFormat(QImage::Format_RGB32), QSize(w, h));
    }
    return picture;
}

void LayerCompositor::preloadPanorama(Layer& layer, const core::TElementRecord& r) {
    if (layer.slot != 0) {
        if (!layer.preloadInUse) {
            layer.preloadInUse = true;
            layer.preloadOther = layer.fileName != r.FileName;
        }
        return;
    }
    layer.slot = -1;
    layer.autoDisappear = false;
    layer.preloadInUse = false;
    layer.preloadOther = false;
    layer.fileName = r.FileName;
    bool okW = false;
    bool okH = false;
    const int w = r.Extra.trimmed().toInt(&okW);
    const int h = r.ActionParam2.trimmed().toInt(&okH);
    panorama_ = QImage();
    if (!okW || !okH) {
        ok(r.FileName + u' ' + msg(media::msg::kCouldNotLoad));
        return;
    }
    if (auto picture = loadAt(r, w, h)) {
        panorama_ = *picture;
    }
}

void LayerCompositor::SetUpStrip() {
    PlayState& s = seq_->state();
    core::TElementRecord& e = s.ElementRec;
    Layer& layer = layers_[std::size_t(e.Kind)];
    if (layer.preloadInUse && layer.slot == kFinishedSlot) {
        ReloadLayerStrip(layer.preloadOther, e.Kind);
    }
    const bool hasAction = e.Action != msg(msg::kNoAction);
    seq_->zones().store(e.Kind, e.Left, e.Top, e.Width, e.Height, hasAction ? s.PageIndex : 0);
    s.WorkWidth = e.Width;
    s.WorkHeight = e.Height;
    StripCells cells;
    cells.kind = e.Kind;
    cells.frames = layer.list.Count();
    cells.transparent = isTransparencyFilter(e.Effect);
    cells.saved = media::CopyRectOf(seq_->Im1(), e.Left, e.Top, std::max(e.Width, 1),
                                    std::max(e.Height, 1));
    if (e.Kind == core::kind::Character) {
        cells.cycles = e.Colour2;
        e.Transition = msg(kFramesCounted);
        if (e.Extra == msg(kWithSound)) {
            if (e.Text.isEmpty() || !seq_->settings().soundAvailable || !music_->players) {
                // No sound to play: two counted cycles.
                cells.cycles = 2;
                e.Extra = msg(kCountedMode);
            } else if (playCharacterSound()) {
                e.Pause = 0;
                e.Transition = msg(kFramesWhileSound);
            } else {
                // Its sound cannot be opened: nothing of it is drawn.
                s.transition.TransitionDone = true;
                seq_->PlayNextElement();
                return;
            }
        }
    } else {
        bool okX = false;
        bool okY = false;
        cells.arrivalX = e.Text.trimmed().toInt(&okX);
        cells.arrivalY = e.Extra.trimmed().toInt(&okY);
        if (!okX || !okY) {
            cells.arrivalX = e.Left;
            cells.arrivalY = e.Top;
        }
        cells.segments = std::max(e.Colour2, 1);
        e.Transition = msg(kFramesMoving);
    }
    strip_ = std::move(cells);
    if (hasAction) {
        layer.slot = s.PageIndex;
        if (e.OnClick != u"oui") {
            s.ActionPending = true;
        }
    } else {
        layer.slot = -1;
    }
    layer.autoDisappear = e.AutoDisappear == u"oui";
    seq_->StartTransition(false, true);
}

void LayerCompositor::ReloadLayerStrip(bool otherPicture, int kind) {
    Layer* layer = layerOf(kind);
    if (!layer || kind <= kLastLayer || !seq_) {
        return;
    }
    const PlayState& s = seq_->state();
    int from = s.PageIndex;
    if (otherPicture) {
        // The current element is the first to find the layer free.
        layer->slot = 0;
        layer->list.Clear();
    } else {
        layer->slot = -1;
        layer->preloadInUse = false;
        layer->preloadOther = false;
        layer->fileName = s.ElementRec.FileName;
        ++from;
    }
    preloadStarting();
    for (int i = std::max(from, 1); i < seq_->journalRecords(); ++i) {
        const core::TElementRecord* r = seq_->journalRecord(i);
        if (r && r->Kind == kind && r->FileName != msg(core::msg::kDisappear) &&
            r->FileName != msg(core::msg::kBackgroundDisappear)) {
            preload(i, *r);
        }
    }
    preloadDone();
}

QImage& LayerCompositor::scratch(int w, int h) {
    if (scratch_.width() != w || scratch_.height() != h) {
        scratch_ = QImage(w, h, QImage::Format_RGB32);
    }
    return scratch_;
}

void LayerCompositor::drawFrameAt(int x, int y, const QImage& under, bool withFrame) {
    StripCells& c = *strip_;
    const Layer& layer = layers_[std::size_t(c.kind)];
    const int w = std::max(layer.list.Width(), 1);
    const int h = std::max(layer.list.Height(), 1);
    QImage& bitmap = scratch(w, h);
    // A fresh bitmap is white where neither the page under the element nor
    // a whole frame drawn normally covers it.
    const bool covered = !under.isNull() && under.width() >= w && under.height() >= h;
    if (!covered && (!withFrame || c.transparent || !layer.list.HasPicture(c.frame))) {
        bitmap.fill(Qt::white);
    }
    if (!under.isNull()) {
        CopyOnto(bitmap, under, 0, 0);
    }
    if (withFrame) {
        layer.list.Draw(bitmap, 0, 0, c.frame,
                        c.transparent ? media::MaskedImageList::DrawingStyle::Transparent
                                      : media::MaskedImageList::DrawingStyle::Normal);
    }
    CopyOnto(seq_->Im1(), bitmap, x, y);
}

void LayerCompositor::frameStrips(int number, transitions::TransitionState& state,
                                  const transitions::TransitionInputs& in) {
    if (!strip_ || !seq_ || strip_->kind != seq_->state().ElementRec.Kind) {
        state.TransitionDone = true;
        return;
    }
    StripCells& c = *strip_;
    if (c.frames < 1) {
        // No frame: the element ends at its first tick and draws nothing.
        releaseStrip();
        state.TransitionDone = true;
        return;
    }
    switch (number) {
        case transitions::kStepFramesCounted:
            if (c.cyclesDone < c.cycles) {
                drawFrameAt(in.X, in.Y, c.transparent ? c.saved : QImage(), true);
                if (++c.frame >= c.frames) {
                    c.frame = 0;
                    ++c.cyclesDone;
                }
                return;
            }
            endCounted(state, in);
            return;
        case transitions::kStepFramesMoving:
            stepMoving(state, in);
            return;
        default:
            // Frames while the sound plays; an empty player is not playing.
            if (music_->player && music_->player->mode() == platform::MediaPlayer::Mode::Playing) {
                drawFrameAt(in.X, in.Y, c.transparent ? c.saved : QImage(), true);
                c.frame = (c.frame + 1) % c.frames;
                return;
            }
            endCounted(state, in);
            return;
    }
}

void LayerCompositor::endCounted(transitions::TransitionState& state,
                                 const transitions::TransitionInputs& in) {
    StripCells& c = *strip_;
    const int param = in.Param;
    if (param == 1) {
        c.frame = 0;
    } else if (param == 2) {
        c.frame = c.frames - 1;
    }
    if (param >= 1 && param <= 3) {
        drawFrameAt(in.X, in.Y, (c.transparent || param == 3) ? c.saved : QImage(), param != 3);
        if (seq_->state().ElementRec.ToBackground == u"oui") {
            InsertFrameIntoBackground(scratch_);
        }
    } else if (seq_->state().ElementRec.ToBackground == u"oui") {
        seq_->state().WorkBitmap = media::CopyRectOf(seq_->Im1(), in.X, in.Y, in.W, in.H);
        InsertIntoBackground();
    }
    releaseStrip();
    state.TransitionDone = true;
}

void LayerCompositor::stepMoving(transitions::TransitionState& state,
                                 const transitions::TransitionInputs& in) {
    StripCells& c = *strip_;
    const double dx = double(c.arrivalX - in.X) / c.segments;
    const double dy = double(c.arrivalY - in.Y) / c.segments;
    const auto position = [&](int k) {
        return QPoint(in.X + int(raster::Round(k * dx)), in.Y + int(raster::Round(k * dy)));
    };
    const int w = std::max(in.W, 1);
    const int h = std::max(in.H, 1);
    const int kind = c.kind;
    const ZoneTable::Zone zone = seq_->zones().zone(kind);
    if (c.segment <= c.segments) {
        if (c.segment > 0) {
            const QPoint before = position(c.segment - 1);
            CopyOnto(seq_->Im1(), c.saved, before.x(), before.y());
        }
        const QPoint p = position(c.segment);
        CopyRectInto(c.saved, seq_->Im1(), p.x(), p.y(), w, h);
        drawFrameAt(p.x(), p.y(), c.transparent ? c.saved : QImage(), true);
        c.frame = (c.frame + 1) % c.frames;
        seq_->zones().store(kind, p.x(), p.y(), zone.ZoneWidth, zone.ZoneHeight, 0);
        ++c.segment;
        return;
    }
    const QPoint last = position(c.segment - 1);
    CopyOnto(seq_->Im1(), c.saved, last.x(), last.y());
    --c.segment;
    if (in.Param == 1) {
        c.frame = 0;
    } else if (in.Param == 2) {
        c.frame = c.frames - 1;
    }
    const QImage under = media::CopyRectOf(seq_->Im1(), c.arrivalX, c.arrivalY, w, h);
    if (!c.transparent && in.Param == 3) {
        c.saved = under;
    }
    drawFrameAt(c.arrivalX, c.arrivalY, (c.transparent || in.Param == 3) ? under : QImage(),
                in.Param != 3);
    seq_->zones().store(kind, c.arrivalX, c.arrivalY, zone.ZoneWidth, zone.ZoneHeight, 0);
    if (seq_->state().ElementRec.ToBackground == u"oui") {
        InsertFrameIntoBackground(scratch_);
    }
    releaseStrip();
    state.TransitionDone = true;
}

bool LayerCompositor::playCharacterSound() {
    MusicChannel& m = *music_;
    m.record = -1;
    if (m.player) {
        if (m.player->mode() == platform::MediaPlayer::Mode::Playing) {
            m.log(QStringLiteral("music stop"));
            m.player->stop();
        }
        m.log(QStringLiteral("music close"));
        m.player->close();
    } else {
        m.player = m.players->create();
    }
    if (!m.player ||
        !toolbox_.OpenElementMedia(seq_->state().ElementRec.Text, *m.player,
                                   tags::kCharacterSound1, nullptr,
                                   platform::MediaPlayer::OpenMode::Play)) {
        m.player.reset();
        m.record = 0;
        return false;
    }
    m.log(QStringLiteral("music open ") + m.player->fileName().text());
    m.characterSound = true;
    m.player->play();
    m.log(QStringLiteral("music play %1").arg(m.player->currentPlay()));
    return true;
}

void LayerCompositor::freeSound() {
    if (!music_->characterSound) {
        return;
    }
    music_->characterSound = false;
    if (music_->player) {
        music_->log(QStringLiteral("music close"));
    }
    music_->player.reset();
    music_->record = 0;
}

void LayerCompositor::releaseStrip() {
    freeSound();
    if (!strip_) {
        return;
    }
    Layer& layer = layers_[std::size_t(strip_->kind)];
    strip_.reset();
    if (!layer.preloadInUse) {
        return;  // the layer keeps its list and slot
    }
    if (seq_->state().ActionPending || layer.preloadOther) {
        layer.slot = 0;
        layer.autoDisappear = false;
        layer.list.Clear();
    }
    if (!seq_->state().ActionPending) {
        layer.slot = kFinishedSlot;
    }
}

void LayerCompositor::StopCharacters() {
    for (int k = core::kind::Character; k <= kLastStripLayer; ++k) {
        Layer& l = layers_[std::size_t(k)];
        l.preloadInUse = false;
        l.preloadOther = false;
        l.fileName.clear();
    }
    strip_.reset();
    freeSound();
}

}  // namespace player
