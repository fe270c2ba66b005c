#include "elements/media_routines.h"

#include "media/media_messages.h"
#include "media/pixels.h"
#include "media/rich_text.h"
#include "media/text_drawing.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "widgets/message_boxes.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <tuple>
#include <utility>

namespace elements {
namespace {

void setColours(QWidget* w, media::WinColour text, media::WinColour background) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Text, media::ToQColor(text));
    pal.setColor(QPalette::WindowText, media::ToQColor(text));
    pal.setColor(QPalette::ButtonText, media::ToQColor(text));
    pal.setColor(QPalette::Base, media::ToQColor(background));
    pal.setColor(QPalette::Button, media::ToQColor(background));
    w->setPalette(pal);
}

// The font with the name, size and style of SharedFont.
QFont sharedFontCopy(const QFont& shared) {
    QFont f = platform::MakeFont(shared.family(), platform::FontPoints(shared),
                                 platform::StyleOf(shared));
    return f;
}

// A picture too large for the panel, fitted along one of its sides: that
// side takes the panel's length less 4 and the other side follows in
// proportion, both shrunk by 1 %, 2 %, ... compounded until the other side
// fits. Returns the fitted side and the other side.
std::pair<int, int> fitAlong(int side, int other, int panelSide, int panelOther) {
    int s = panelSide - 4;
    int o = media::RoundHalfEven(qint64(s) * other, side);
    for (int k = 1; o > panelOther && s > 0; ++k) {
        s = int(qint64(s) * (100 - k) / 100);
        o = media::RoundHalfEven(qint64(s) * other, side);
    }
    return {s, o};
}

}  // namespace

media::MediaHost WorkspaceMediaHost(workspace::WorkspaceState& state,
                                    const platform::FileSystem& fs, platform::Prompter& prompter) {
    media::MediaHost host;
    host.fs = &fs;
    host.drives = &state.Drives;
    host.message = [&state](int n) { return state.GetLangText(n); };
    host.showMessage = [&prompter](const QString& text) { widgets::ShowMessageOk(prompter, text); };
    return host;
}

ElementMedia::ElementMedia(workspace::WorkspaceState& state, const platform::FileSystem& fs,
                           platform::Prompter& prompter, platform::CursorControl* cursor)
    : state_(state), fs_(fs), prompter_(prompter), cursor_(cursor),
      toolbox_(WorkspaceMediaHost(state, fs, prompter)) {}

void ElementMedia::show(const QString& text) { widgets::ShowMessageOk(prompter_, text); }

void ElementMedia::busy(bool on) {
    if (cursor_) {
        cursor_->setOverride(on ? platform::CursorShape::Busy : platform::CursorShape::Default);
    }
}

media::LoadResult ElementMedia::LoadPictureFile(ImageControl* c, const platform::VPath& path) {
    const media::LoadResult r = toolbox_.LoadPictureFile(c->target(), path);
    c->update();
    return r;
}

void ElementMedia::FillGradient(ImageControl* c, media::WinColour colour1,
                                media::WinColour colour2, const QString& kind) {
    media::FillGradient(c->target(), colour1, colour2,
                        media::GradientKindOfText(kind, toolbox_.host().message));
    c->update();
}

void ElementMedia::FillColour(ImageControl* c, media::WinColour colour) {
    media::FillColour(c->target(), colour);
    c->update();
}

void ElementMedia::ApplyPictureEffect(const QString& filter, ImageControl* c) {
    media::ApplyPictureEffect(c->target(), filter, toolbox_.host().message);
    c->update();
}

void ElementMedia::ApplyTransparencyFilter(ImageControl* c, const QString& keyword) {
    toolbox_.ApplyTransparencyFilter(c->target(), keyword);
    c->update();
}

void ElementMedia::ReplaceColour(ImageControl* c, media::WinColour oldColour,
                                 media::WinColour newColour) {
    if (!c->target().Picture.isNull()) {
        media::ReplaceColour(c->target().Picture, oldColour, newColour);
    }
    c->update();
}

media::LoadResult ElementMedia::ShowElementPicture(const QString& text, ImageControl* c,
                                                   const QString& tag, media::WinColour colour1,
                                                   media::WinColour colour2,
                                                   const QString& gradientKind,
                                                   const QString& filter) {
    media::LoadResult result = media::LoadResult::Loaded;
    toolbox_.ShowElementPicture(c->target(), text, tag, colour1, colour2, gradientKind, filter,
                                &result);
    c->update();
    return result;
}

QRect FitPictureInPanel(int w, int h, int pw, int ph) {
    int cw = w;
    int ch = h;
    if (!(w <= pw && h <= ph)) {
        // Along the width when the picture is wider than high, else along
        // its height.
        if (h < w) {
            std::tie(cw, ch) = fitAlong(w, h, pw, ph);
        } else {
            std::tie(ch, cw) = fitAlong(h, w, ph, pw);
        }
    }
    cw = std::max(cw, 0);
    ch = std::max(ch, 0);
    return QRect((pw - cw) / 2, (ph - ch) / 2, cw, ch);
}

media::LoadResult ElementMedia::PreviewPictureInPanel(QWidget* panel, QLineEdit* fileEdit,
                                                      ImageControl* c, QComboBox* filter) {
    busy(true);
    panel->repaint();
    c->resize(panel->size());
    const media::LoadResult result =
        ShowElementPicture(fileEdit->text(), c, QString(), media::kClWhite, media::kClWhite,
                           QString(), filter ? filter->currentText() : QString());
    if (result != media::LoadResult::Loaded) {
        busy(false);
        return result;
    }
    c->setStretch(true);
    const QRect place =
        FitPictureInPanel(toolbox_.PictureWidth, toolbox_.PictureHeight, panel->width(),
                          panel->height());
    c->setGeometry(place);
    if (filter) {
        ApplyTransparencyFilter(c, filter->currentText());
    }
    c->update();
    busy(false);
    return result;
}

void ElementMedia::SplitStripToImageList(ImageControl* strip, media::MaskedImageList& list,
                                         int frameCount, int frameHeight, int frameWidth) {
    splitStrip(strip, list, frameCount, frameHeight, frameWidth, std::nullopt);
}

void ElementMedia::SplitStripToImageListMasked(ImageControl* strip, media::MaskedImageList& list,
                                               int frameCount, int frameHeight, int frameWidth,
                                               media::WinColour mask) {
    splitStrip(strip, list, frameCount, frameHeight, frameWidth, mask);
}

void ElementMedia::splitStrip(ImageControl* strip, media::MaskedImageList& list, int frameCount,
                              int frameHeight, int frameWidth, std::optional<media::WinColour> key) {
    const QString name = state_.JouRecord.FileName;
    media::SplitStripToImageList(strip->target().Picture, list, frameCount, frameHeight, frameWidth,
                                 key, [&](int) {
                                     show(toolbox_.msg(media::msg::kTheFile) + u' ' + name + u' ' +
                                          toolbox_.msg(media::msg::kCannotCut));
                                 });
}

void ElementMedia::ComposeFramesOnBackground(media::MaskedImageList& list, ImageControl* strip,
                                             ImageControl* background, int frameCount,
                                             media::WinColour mask, int frameHeight,
                                             int frameWidth, int top, int left) {
    media::PictureTarget& s = strip->target();
    QImage picture = s.Picture;
    if (!media::ComposeFramesOnBackground(list, picture, background->target().Picture, frameCount,
                                          mask, frameHeight, frameWidth, top, left)) {
        show(toolbox_.msg(media::msg::kComposeFailed));
        return;
    }
    s.SetPicture(std::move(picture));
    strip->update();
}

void ElementMedia::RenderTextElement(const QString& text, const QString& fontBlock,
                                     const QString& layoutBlock, media::WinColour textColour,
                                     media::WinColour shadowColour, ImageControl* c, int left,
                                     int top, int width, int height) {
    c->setGeometry(left, top, width, height);
    media::RenderTextElement(c->target(), text, fontBlock, layoutBlock, textColour, shadowColour,
                             toolbox_.host().message);
    c->update();
}

void ElementMedia::MeasureTextBlock(QPlainTextEdit* memo, const QString& shadowX,
                                    const QString& shadowY, QLineEdit* widthEdit,
                                    QLineEdit* heightEdit, QLineEdit* spacingEdit) {
    // A text that is no number (while it is being typed) measures as 0.
    const int ax = platform::safeToInt(shadowX);
    const int ay = platform::safeToInt(shadowY);
    const int spacing = platform::safeToInt(spacingEdit->text());
    const QStringList lines = memo->document()->isEmpty()
                                  ? QStringList()
                                  : memo->toPlainText().split(u'\n');
    const media::TextBlockSize size =
        media::MeasureTextBlock(lines, sharedFontCopy(state_.SharedFont), ax, ay, spacing);
    widthEdit->setText(QString::number(size.width));
    heightEdit->setText(QString::number(size.height));
    widthEdit->setEnabled(false);
    heightEdit->setEnabled(false);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(memo->width() < size.width ? Qt::ScrollBarAlwaysOn
                                                                   : Qt::ScrollBarAlwaysOff);
}

void ElementMedia::DrawFittedCaption(const QString& text, ImageControl* c, int maxHeight,
                                     int maxWidth) {
    if (!media::DrawFittedCaption(c->target(), text, maxHeight, maxWidth, toolbox_.host().message)) {
        show(toolbox_.msg(media::msg::kCaptionRefused));
    }
    c->update();
}

void ElementMedia::ShowFontInLabels(QLabel* nameLabel, QLabel* sizeLabel, QLabel* styleLabel) {
    const QFont& f = state_.SharedFont;
    nameLabel->setText(f.family());
    sizeLabel->setText(QString::number(platform::FontPoints(f)));
    styleLabel->setText(media::FontStyleText(platform::StyleOf(f), toolbox_.host().message));
}

void ElementMedia::ShowFontInMemo(QPlainTextEdit* memo, QLabel* nameLabel, QLabel* sizeLabel,
                                  media::WinColour colour, QLabel* styleLabel) {
    memo->setFont(sharedFontCopy(state_.SharedFont));
    setColours(memo, colour, colour == media::kClWhite ? media::kClSilver : media::kClWhite);
    ShowFontInLabels(nameLabel, sizeLabel, styleLabel);
}

void ElementMedia::ShowFontInComboBox(QComboBox* combo, QLabel* nameLabel, QLabel* sizeLabel,
                                      QLabel* styleLabel) {
    combo->setFont(sharedFontCopy(state_.SharedFont));
    setColours(combo, media::WinColour(state_.DialogColour1), media::WinColour(state_.DialogColour2));
    ShowFontInLabels(nameLabel, sizeLabel, styleLabel);
}

void ElementMedia::setSharedFont(const QString& name, const QString& sizeText,
                                 const QString& styleText) {
    const int points = platform::toInt(sizeText);
    const auto style = media::FontStyleOfText(styleText, toolbox_.host().message);
    state_.SharedFont = platform::MakeFont(name, points, style.value_or(platform::FontStyle{}));
}

void ElementMedia::ApplyFontToComboBox(QComboBox* combo, const QString& name,
                                       const QString& sizeText, media::WinColour background,
                                       media::WinColour textColour, const QString& styleText) {
    setSharedFont(name, sizeText, styleText);
    combo->setFont(sharedFontCopy(state_.SharedFont));
    setColours(combo, textColour, background);
    combo->update();
}

void ElementMedia::ApplyFontToRichEdit(QTextEdit* edit, const QString& name,
                                       const QString& sizeText, media::WinColour background,
                                       media::WinColour textColour, const QString& styleText) {
    setSharedFont(name, sizeText, styleText);
    const QFont font = sharedFontCopy(state_.SharedFont);
    edit->setFont(font);
    edit->document()->setDefaultFont(font);
    setColours(edit, textColour, background);
    edit->update();
}

bool ElementMedia::LoadRichTextFile(QTextEdit* edit, const QString& path) {
    if (!toolbox_.FindMediaFile(path)) {
        show(toolbox_.msg(media::msg::kTextFile) + u' ' + path + u' ' +
             toolbox_.msg(media::msg::kNotFound));
        return false;
    }
    media::LoadRichTextDocument(fs_, platform::VPath(state_.Drives.MediaDrive + path),
                                *edit->document(), edit->font());
    return true;
}

void PaintColourSwatch(QWidget* box, media::WinColour colour) {
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, media::ToQColor(colour));
    box->setPalette(pal);
    box->setAutoFillBackground(true);
    box->update();
}

bool PaintKeywordListControl(ElementMedia& media, QComboBox* combo, media::PictureTarget& c,
                             const core::TElementRecord& r) {
    try {
        media.ApplyFontToComboBox(combo, r.Text, QString::number(r.Extra2),
                                  media::FromStored(r.Colour2), media::FromStored(r.Colour1),
                                  r.Extra);
    } catch (const platform::Error&) {
        return false;
    }
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    combo->resize(c.Width, c.Height);
    QImage& canvas = c.Canvas();
    QPainter painter(&canvas);
    combo->render(&painter);
    return true;
}

bool PaintLongTextControl(ElementMedia& media, QTextEdit* edit, media::PictureTarget& c,
                          const core::TElementRecord& r) {
    edit->setFrameShape(r.Speed == 1 ? QFrame::Box : QFrame::NoFrame);
    edit->resize(c.Width, c.Height);
    try {
        if (!media.LoadRichTextFile(edit, r.FileName)) {
            return false;
        }
        if (r.FileName.toUpper().endsWith(QStringLiteral(".TXT"))) {
            media.ApplyFontToRichEdit(edit, r.Text, QString::number(r.Extra2),
                                      media::FromStored(r.Colour2), media::FromStored(r.Colour1),
                                      r.Extra);
        }
    } catch (const platform::Error&) {
        return false;
    }
    QImage& canvas = c.Canvas();
    QPainter painter(&canvas);
    edit->render(&painter);
    return true;
}

}  // namespace elements
