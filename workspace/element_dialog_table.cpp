#include "workspace/element_dialog_table.h"

#include "core/kinds.h"

namespace workspace {

ElementDialogClass ElementDialogForKind(int kind) {
    using namespace core::kind;
    if (kind == Sound)
        return ElementDialogClass::FormSon;
    if (kind == Video)
        return ElementDialogClass::Formvid;
    if (kind >= FirstPicture && kind <= LastPicture)
        return ElementDialogClass::FormVis;
    if (kind == Character)
        return ElementDialogClass::formperso;
    if (kind == Panorama)
        return ElementDialogClass::vpan;
    if (kind >= FirstText && kind <= LastText)
        return ElementDialogClass::Formtext;
    if (kind >= FirstZone && kind <= LastZone)
        return ElementDialogClass::FormZone;
    if (kind == KeywordList)
        return ElementDialogClass::Formmot;
    if (kind == LongText)
        return ElementDialogClass::FormLgT;
    return ElementDialogClass::Formanim;
}

QString ElementDialogName(ElementDialogClass dialog) {
    switch (dialog) {
        case ElementDialogClass::FormSon:
            return QStringLiteral("FormSon");
        case ElementDialogClass::Formvid:
            return QStringLiteral("Formvid");
        case ElementDialogClass::FormVis:
            return QStringLiteral("FormVis");
        case ElementDialogClass::formperso:
            return QStringLiteral("formperso");
        case ElementDialogClass::vpan:
            return QStringLiteral("vpan");
        case ElementDialogClass::Formtext:
            return QStringLiteral("Formtext");
        case ElementDialogClass::FormZone:
            return QStringLiteral("FormZone");
        case ElementDialogClass::Formmot:
            return QStringLiteral("Formmot");
        case ElementDialogClass::FormLgT:
            return QStringLiteral("FormLgT");
        case ElementDialogClass::Formanim:
            return QStringLiteral("Formanim");
    }
    return {};
}

QString ElementDialogCaption(ElementDialogClass dialog) {
    switch (dialog) {
        case ElementDialogClass::FormSon:
            return QStringLiteral("Place a sound file");
        case ElementDialogClass::Formvid:
            return QStringLiteral("Place a video");
        case ElementDialogClass::FormVis:
            return QStringLiteral("Place an image");
        case ElementDialogClass::formperso:
            return QStringLiteral("Create a Character");
        case ElementDialogClass::vpan:
            return QStringLiteral("Place a panorama");
        case ElementDialogClass::Formtext:
            return QStringLiteral("Create text");
        case ElementDialogClass::FormZone:
            return QStringLiteral("Create a hot-zone");
        case ElementDialogClass::Formmot:
            return QStringLiteral("Create keywords");
        case ElementDialogClass::FormLgT:
            return QStringLiteral("Place a text file");
        case ElementDialogClass::Formanim:
            return QStringLiteral("Create an animation");
    }
    return {};
}

}  // namespace workspace
