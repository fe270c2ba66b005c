#include "player/text_elements.h"

#include "media/masked_image_list.h"
#include "media/picture.h"
#include "media/text_drawing.h"
#include "player/layer_compositor.h"
#include "player/messages.h"
#include "player/page_sequencer.h"

#include <QPainter>
#include <algorithm>

namespace player {
namespace {

constexpr int kMaxSide = 16384;

bool isText(int kind) {
    return kind >= TextElements::kFirstText && kind <= TextElements::kLastText;
}
bool isZone(int kind) {
    return kind >= TextElements::kFirstZone && kind <= TextElements::kLastZone;
}

void drawAt(QImage& canvas, const QImage& picture, int x, int y) {
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(x, y, picture);
}

}  // namespace

QImage ComposeTextElement(const core::TElementRecord& e, const QImage& under,
                          const std::function<QString(int)>& message) {
    const int w = std::clamp(e.Width, 1, kMaxSide);
    const int h = std::clamp(e.Height, 1, kMaxSide);
    const auto textColour = media::WinColour(e.Colour1);
    const auto shadowColour = media::WinColour(e.Colour2);
    media::PictureTarget c(w, h);
    media::RenderTextElement(c, e.FileName, e.Text, e.Effect, textColour, shadowColour, message);
    const media::WinColour key = media::TextKeyColour(textColour, shadowColour);
    media::MaskedImageList list(w, h);
    list.AddMasked(c.Canvas(), key);
    QImage work = under.convertToFormat(QImage::Format_RGB32);
    list.Draw(work, 0, 0, 0, media::MaskedImageList::DrawingStyle::Transparent);
    return work;
}

TextElements::TextElements(std::shared_ptr<LayerCompositor> layers,
                           std::function<QString(int)> message)
    : layers_(std::move(layers)), message_(std::move(message)) {}

void TextElements::ShowTextElement() {
    PlayState& s = seq_->state();
    core::TElementRecord& e = s.ElementRec;
    const int w = std::clamp(e.Width, 1, kMaxSide);
    const int h = std::clamp(e.Height, 1, kMaxSide);
    s.WorkWidth = w;
    s.WorkHeight = h;
    s.WorkBitmap =
        ComposeTextElement(e, media::CopyRectOf(seq_->Im1(), e.Left, e.Top, w, h), message_);
    if (isText(e.Kind)) {
        TextCell& cell = texts_[std::size_t(e.Kind - kFirstText)];
        if (e.Action != message_(msg::kNoAction)) {
            cell.slot = s.PageIndex;
            if (e.OnClick == u"non") {
                s.ActionPending = true;
            }
        } else {
            cell.slot = -1;
        }
    }
    if (e.ToBackground == u"oui" && layers_) {
        layers_->InsertIntoBackground();
    }
    if (e.Transition == message_(msg::kNoTransition)) {
        drawAt(seq_->Im1(), s.WorkBitmap, e.Left, e.Top);
        e.Transition = message_(msg::kImmediateDisplay);
        emit seq_->repaint();
    }
    seq_->StartTransition();
}

void TextElements::ShowHotZone() {
    PlayState& s = seq_->state();
    const core::TElementRecord& e = s.ElementRec;
    const bool action = e.Action != message_(msg::kNoAction);
    if (isZone(e.Kind)) {
        zones_[std::size_t(e.Kind - kFirstZone)] = action ? s.PageIndex : -1;
    }
    s.transition.TransitionDone = true;
    if (action && e.OnClick == u"non") {
        s.ActionPending = true;
        seq_->RunCurrentAction();
    } else {
        seq_->PlayNextElement();
    }
}

void TextElements::preload(const core::TElementRecord& element) {
    if (isText(element.Kind)) {
        texts_[std::size_t(element.Kind - kFirstText)].autoDisappear =
            element.AutoDisappear == u"oui";
    }
}

void TextElements::clearAutoDisappearing() {
    if (!seq_) {
        return;
    }
    QImage page;
    for (int k = kFirstText; k <= kLastText; ++k) {
        const TextCell& cell = texts_[std::size_t(k - kFirstText)];
        if (cell.slot == 0 || !cell.autoDisappear) {
            continue;
        }
        if (page.isNull()) {
            page = layers_ ? layers_->backgroundPicture() : QImage();
            if (page.isNull()) {
                page = QImage(seq_->Im1().size(), QImage::Format_RGB32);
                page.fill(Qt::black);
            }
        }
        const ZoneTable::Zone& z = seq_->zones().zone(k);
        drawAt(seq_->Im1(),
               media::CopyRectOf(page, z.ZoneLeft, z.ZoneTop, z.ZoneWidth, z.ZoneHeight),
               z.ZoneLeft, z.ZoneTop);
    }
    emit seq_->repaint();
}

void TextElements::StopTexts() {
    for (TextCell& cell : texts_) {
        if (cell.slot == -1) {
            cell.autoDisappear = false;
        }
        cell.slot = 0;
    }
}

void TextElements::StopZones() {
    zones_.fill(0);
}

void TextElements::install(const std::shared_ptr<TextElements>& self, ElementRoutines& routines) {
    struct Text : ElementRoutine {
        std::shared_ptr<TextElements> t;
        void show(PageSequencer&) override { t->ShowTextElement(); }
    };
    struct Zone : ElementRoutine {
        std::shared_ptr<TextElements> t;
        void show(PageSequencer&) override { t->ShowHotZone(); }
    };
    auto text = std::make_shared<Text>();
    text->t = self;
    auto zone = std::make_shared<Zone>();
    zone->t = self;
    routines[std::size_t(ElementRoutineId::ShowTextElement)] = text;
    routines[std::size_t(ElementRoutineId::ShowHotZone)] = zone;
}

}  // namespace player
