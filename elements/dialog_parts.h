#pragma once

#include "elements/media_routines.h"

#include <QImage>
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
