#pragma once

#include "core/records.h"
#include "elements/media_routines.h"
#include "media/colours.h"
#include "platform/numbers.h"

#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QWidget>

class QLineEdit;

// Pieces the element dialogs share: how they name their widgets and store
// their flags, the open dialog's picture masks, the preview panel's size,
// and the preview that keeps its picture as decoded.
namespace elements {

// The masks of the picture dialogs' open dialog, as the tool stores them.
inline constexpr auto kPictureFilter =
    "All (*.bmp,*.jpg,*.jpeg,*.gif,*.ico;*.emf;*.wmf)|*.bmp;*.ico;*.emf;*.wmf;*.jpg;*.gif;*.jpeg|"
    "Bitmaps (*.bmp)|*.bmp|Icons (*.ico)|*.ico|MetaFiles (*.emf)|*.emf|MetaFiles (*.wmf)|*.wmf|"
    "JPeg (*.jpg,*.jpeg)|*.jpg;*.jpeg|Gif (*.gif,*.giff)|*.gif;*.giff";
// The preview panel of the picture dialogs.
inline constexpr int kPanelWidth = 200;
inline constexpr int kPanelHeight = 150;

// A widget given the name tests and tools find it by.
template <typename W>
W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A shared control that a dialog does not have: hidden, and without the
// name that one of the dialog's own controls takes.
inline void RetireControl(QWidget* widget) {
    widget->setObjectName(QString());
    widget->hide();
}

// A flag as the records store it.
inline QString flag(bool on) {
    return on ? QStringLiteral("oui") : QStringLiteral("non");
}

// A colour swatch: a small box that a click opens the colour dialog from.
inline QWidget* ColourSwatch(QWidget* parent, const char* name) {
    auto* box = named(new QWidget(parent), name);
    box->setFixedSize(28, 20);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// A label of the font (name, style or size) that a click opens the font
// dialog from.
inline QLabel* FontLabel(QWidget* parent, const char* name) {
    auto* label = named(new QLabel(parent), name);
    label->setCursor(Qt::PointingHandCursor);
    label->setMinimumWidth(60);
    return label;
}

// The dialog's event filter sees the clicks of its font labels and colour
// swatches.
template <typename Dialog>
void WatchFontAndSwatchClicks(Dialog& dialog) {
    for (QWidget* w :
         {static_cast<QWidget*>(dialog.Labfont), static_cast<QWidget*>(dialog.Labstyle),
          static_cast<QWidget*>(dialog.Labtaill), dialog.PaintBox1, dialog.PaintBox2}) {
        w->installEventFilter(&dialog);
    }
}

// The clicks of a text dialog's font labels (Labfont, Labstyle, Labtaill)
// and colour swatches (PaintBox1, PaintBox2), seen by its event filter:
// true when the release went to one of them and its handler ran.
template <typename Dialog>
bool RouteFontAndSwatchClicks(Dialog& dialog, const QObject* watched, const QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) {
        return false;
    }
    if (watched == dialog.Labfont || watched == dialog.Labstyle || watched == dialog.Labtaill) {
        dialog.LabfontClick();
        return true;
    }
    if (watched == dialog.PaintBox1) {
        dialog.PaintBox1Click();
        return true;
    }
    if (watched == dialog.PaintBox2) {
        dialog.PaintBox2Click();
        return true;
    }
    return false;
}

// The fields a text element without action or transition (a keyword list,
// a long text) stores alike: its position from Edit2 to Edit5, the two
// dialog colours, the font in three fields, no pause, action, transition
// or effect, and every flag off but the automatic disappearance. Raises
// ConversionError for an edit or size that is no number.
template <typename Dialog>
void StoreFontElement(const Dialog& dialog, int dialogColour1, int dialogColour2,
                      bool autoDisappear, core::TElementRecord& r) {
    r.Left = platform::toInt(dialog.Edit2->text());
    r.Top = platform::toInt(dialog.Edit3->text());
    r.Width = platform::toInt(dialog.Edit4->text());
    r.Height = platform::toInt(dialog.Edit5->text());
    r.Colour1 = media::ToStored(media::ColourToRgb(media::FromStored(dialogColour1)));
    r.Colour2 = media::ToStored(media::ColourToRgb(media::FromStored(dialogColour2)));
    // Kept whole: a name or style that does not fit its field is refused
    // by the record's fit check, never cut.
    r.Text = dialog.Labfont->text();
    r.Extra = dialog.Labstyle->text();
    r.Extra2 = platform::toInt(dialog.Labtaill->text());
    r.Pause = 0.0;
    r.Action.clear();
    r.ActionParam1.clear();
    r.ActionParam2.clear();
    r.Transition.clear();
    r.Effect.clear();
    r.ToBackground = flag(false);
    r.ReverseNext = flag(false);
    r.OnClick = flag(false);
    r.AutoDisappear = flag(autoDisappear);
}

// The other way: the position, the dialog colours and the font labels from
// the record.
template <typename Dialog>
void LoadFontElement(Dialog& dialog, const core::TElementRecord& r, int& dialogColour1,
                     int& dialogColour2) {
    dialog.Edit2->setText(QString::number(r.Left));
    dialog.Edit3->setText(QString::number(r.Top));
    dialog.Edit4->setText(QString::number(r.Width));
    dialog.Edit5->setText(QString::number(r.Height));
    dialogColour1 = r.Colour1;
    dialogColour2 = r.Colour2;
    dialog.Labfont->setText(r.Text);
    dialog.Labstyle->setText(r.Extra);
    dialog.Labtaill->setText(QString::number(r.Extra2));
}

// The picture of a dialog's preview as it was decoded, before its filter:
// a change of filter starts again from it instead of decoding the file
// again.
class FilteredPreview {
public:
    // Forgets the kept picture.
    void clear();
    // Loads the file of fileEdit into the control, unfiltered, and keeps it;
    // false (nothing kept) when it did not load.
    bool load(ElementMedia& media, QWidget* panel, QLineEdit* fileEdit, ImageControl* image);
    // Whether the kept picture is that of this file.
    bool holds(const QString& path) const { return !picture_.isNull() && path_ == path; }
    // Shows the kept picture through filter: a transparency filter, or an
    // effect unless it is noEffect (the list's first filter).
    void apply(ElementMedia& media, ImageControl* image, const QString& filter,
               const QString& noEffect) const;

private:
    QImage picture_;
    QString path_;
};

}  // namespace elements
