#include "player/text_controls.h"

#include "media/media_messages.h"
#include "media/rich_text.h"
#include "media/text_drawing.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "player/layer_compositor.h"
#include "player/messages.h"
#include "player/page_sequencer.h"

#include <QComboBox>
#include <QPainter>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace player {
namespace {

constexpr int kMaxFontPoints = 500;

QColor colourOf(std::int32_t winColour) {
    const auto c = media::WinColour(winColour);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

void paintControl(QWidget& control, const core::TElementRecord& e, bool withText) {
    QPalette p = control.palette();
    if (withText) {
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            p.setColor(role, colourOf(e.Colour1));
        }
    }
    for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
        p.setColor(role, colourOf(e.Colour2));
    }
    control.setPalette(p);
    control.setGeometry(e.Left, e.Top, std::max(e.Width, 1), std::max(e.Height, 1));
}

}  // namespace

QFont ElementControlFont(const core::TElementRecord& e, const media::MessageLookup& message) {
    const int points = std::clamp(e.Extra2, 1, kMaxFontPoints);
    return platform::MakeFont(
        e.Text, points, media::FontStyleOfText(e.Extra, message).value_or(platform::FontStyle{}));
}

TextControls::TextControls(QComboBox& combo, QTextEdit& richEdit, media::MediaToolbox& toolbox,
                           std::shared_ptr<LayerCompositor> layers)
    : combo_(combo), richEdit_(richEdit), toolbox_(toolbox), layers_(std::move(layers)) {}

void TextControls::next() {
    seq_->state().transition.TransitionDone = true;
    seq_->PlayNextElement();
}

void TextControls::ShowKeywordList() {
    const core::TElementRecord& e = seq_->state().ElementRec;
    combo_.setFont(ElementControlFont(e, toolbox_.host().message));
    paintControl(combo_, e, true);
    combo_.setMaxVisibleItems(std::max(1, e.Speed));
    combo_.setCurrentIndex(combo_.count() > 0 ? 0 : -1);
    combo_.show();
    combo_.raise();
    next();
}

void TextControls::ShowLongText() {
    const core::TElementRecord& e = seq_->state().ElementRec;
    const auto refuse = [&] {
        if (toolbox_.host().showMessage) {
            toolbox_.host().showMessage(toolbox_.msg(media::msg::kTextFile) + u' ' + e.FileName +
                                        u' ' + toolbox_.msg(media::msg::kNotFound));
        }
        next();
    };
    if (!toolbox_.FindMediaFile(e.FileName)) {
        refuse();
        return;
    }
    const QString path = toolbox_.host().drives->MediaDrive + e.FileName;
    const bool plainText = path.toUpper().endsWith(QStringLiteral(".TXT"));
    const QFont font = plainText ? ElementControlFont(e, toolbox_.host().message) : QFont();
    try {
        QTextDocument* document = richEdit_.document();
        media::LoadRichTextDocument(*toolbox_.host().fs, platform::VPath(path), *document, font);
        if (plainText) {
            document->setDefaultFont(font);
            richEdit_.setFont(font);
            richEdit_.selectAll();
            richEdit_.setCurrentFont(font);
            richEdit_.setTextColor(colourOf(e.Colour1));
            QTextCursor cursor = richEdit_.textCursor();
            cursor.clearSelection();
            cursor.movePosition(QTextCursor::Start);
            richEdit_.setTextCursor(cursor);
        }
    } catch (const platform::FileError&) {
        refuse();
        return;
    }
    paintControl(richEdit_, e, plainText);
    richEdit_.show();
    richEdit_.raise();
    next();
}

void TextControls::hide(QWidget& control) {
    if (control.isHidden() || !seq_) {
        return;
    }
    control.hide();
    const QRect r = control.geometry();
    const QImage page =
        layers_ && layers_->BackgroundPresent() ? layers_->backgroundPicture() : QImage();
    QPainter painter(&seq_->Im1());
    if (page.isNull()) {
        painter.fillRect(r, Qt::black);
    } else {
        painter.drawImage(r.topLeft(), page, r);
    }
    painter.end();
    emit seq_->repaint();
}

void TextControls::HideKeywordList() {
    hide(combo_);
}
void TextControls::HideLongText() {
    hide(richEdit_);
}

void TextControls::install(const std::shared_ptr<TextControls>& self, ElementRoutines& routines) {
    struct Keywords : ElementRoutine {
        std::shared_ptr<TextControls> t;
        void show(PageSequencer&) override { t->ShowKeywordList(); }
    };
    struct LongText : ElementRoutine {
        std::shared_ptr<TextControls> t;
        void show(PageSequencer&) override { t->ShowLongText(); }
    };
    auto keywords = std::make_shared<Keywords>();
    keywords->t = self;
    auto longText = std::make_shared<LongText>();
    longText->t = self;
    routines[std::size_t(ElementRoutineId::ShowKeywordList)] = keywords;
    routines[std::size_t(ElementRoutineId::ShowLongText)] = longText;
}

}  // namespace player
