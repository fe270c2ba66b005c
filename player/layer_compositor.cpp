#include "player/layer_compositor.h"

#include "core/kinds.h"
#include "gif/gif_layout.h"
#include "media/media_messages.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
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
    if (kind < kFirstLayer || kind > kLastLayer) {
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
        l = Layer{};
    }
    backgroundPresent_ = false;
}

void LayerCompositor::releaseLayers() {
    for (int k = kFirstLayer + 1; k <= kLastLayer; ++k) {
        layers_[std::size_t(k)] = Layer{};
    }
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
}

void LayerCompositor::preload(int, const core::TElementRecord& r) {
    Layer* layer = layerOf(r.Kind);
    if (!layer) {
        return;  // characters, panorama, animations and texts are not layers of pictures
    }
    const int w = r.Width;
    const int h = r.Height;
    if (layer->slot == 0) {
        layer->slot = -1;
        layer->list = media::MaskedImageList(w, h);
        layer->autoDisappear = false;
    }
    const auto skip = [&] {
        ok(r.FileName + u' ' + msg(media::msg::kCouldNotLoad));
        layer->list.AddEmpty();
    };
    // Each picture at its own size, within the sides and the memory budget.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide ||
        media::PixelBytes(w, h) > toolbox_.host().options.PictureMemoryBudgetBytes) {
        skip();
        return;
    }
    media::PictureTarget c(w, h);
    c.Stretch = true;
    c.NewPicture(media::kClWhite);
    const bool loaded =
        archiveForRun_
            ? ShowElementPictureFromArchive(toolbox_, archive_, c, r.FileName, tags::kPreload1,
                                            tags::kPreload2, media::WinColour(r.Colour1),
                                            media::WinColour(r.Colour2), r.Text, r.Effect)
            : toolbox_.ShowElementPicture(c, r.FileName, tags::kPreload1, tags::kPreload2,
                                          media::WinColour(r.Colour1), media::WinColour(r.Colour2),
                                          r.Text, r.Effect);
    if (!loaded) {
        layer->list.AddEmpty();  // the loader has shown its message
        return;
    }
    QImage picture = c.Picture.isNull() ? Filled(w, h, Qt::white) : c.Picture;
    if (picture.size() != QSize(w, h)) {
        // A picture kept at its natural size lies on a white bitmap of the
        // element's size when it is smaller; larger ones are stretched.
        if (!c.Stretch || picture.width() < 1 || picture.height() < 1) {
            QImage fresh = Filled(w, h, Qt::white);
            CopyOnto(fresh, picture, 0, 0);
            picture = fresh;
        } else {
            picture = gif::StretchNearest(picture.convertToFormat(QImage::Format_RGB32), QSize(w, h));
        }
    }
    if (layer->list.AddMasked(picture, keyOf(r.Effect, picture)) < 0) {
        skip();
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
    const core::TElementRecord& e = s.ElementRec;
    QImage page = backgroundPicture();
    CopyOnto(page, s.WorkBitmap, e.Left, e.Top);
    Layer& bg = layers_[core::kind::Background];
    if (backgroundPresent_) {
        if (bg.list.Count() <= 1) {
            bg.list = media::MaskedImageList(page.width(), page.height());
            if (bg.list.AddMasked(page, std::nullopt) < 0) {
                ok(msg(kBackgroundNotAdded));
            }
        } else if (!bg.list.Replace(0, page, std::nullopt)) {
            ok(msg(kBackgroundNotReplaced));
        }
        return;
    }
    bg.slot = -1;
    bg.autoDisappear = false;
    bg.list = media::MaskedImageList(page.width(), page.height());
    if (bg.list.AddMasked(page, std::nullopt) < 0) {
        ok(msg(kBackgroundNotCreated));
    }
    backgroundPresent_ = true;
}

void LayerCompositor::ClearAllLayers() {
    const QImage page = backgroundPicture();
    for (int k = kFirstLayer + 1; k <= kLastLayer; ++k) {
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

}  // namespace player
