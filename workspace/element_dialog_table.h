#pragma once

#include <QString>

namespace workspace {

// The element dialogs, one per group of rows of the page grid.
enum class ElementDialogClass {
    FormSon,    // row 1
    Formvid,    // row 2
    FormVis,    // rows 3-23
    formperso,  // row 24
    vpan,       // row 25
    Formtext,   // rows 30-49
    FormZone,   // rows 50-59
    Formmot,    // row 60
    FormLgT,    // row 61
    Formanim,   // rows 26-29 and any other row
};

// The dialog that edits the elements of a row kind.
ElementDialogClass ElementDialogForKind(int kind);
// The dialog's object name ("FormSon"), which scripted tests and the help
// know it by, and its caption ("Place a sound file").
QString ElementDialogName(ElementDialogClass dialog);
QString ElementDialogCaption(ElementDialogClass dialog);

}  // namespace workspace
