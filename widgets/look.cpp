#include "widgets/look.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace widgets {

QPalette OneLookPalette() {
    const QColor window(240, 240, 240);
    const QColor text(0, 0, 0);
    const QColor disabledText(120, 120, 120);
    QPalette p;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, disabled ? disabledText : text);
        p.setColor(group, QPalette::Base, disabled ? window : QColor(255, 255, 255));
        p.setColor(group, QPalette::AlternateBase, QColor(245, 245, 245));
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, disabledText);
        p.setColor(group, QPalette::Text, disabled ? disabledText : text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, disabled ? disabledText : text);
        p.setColor(group, QPalette::BrightText, QColor(255, 255, 255));
        p.setColor(group, QPalette::Light, QColor(255, 255, 255));
        p.setColor(group, QPalette::Midlight, QColor(227, 227, 227));
        p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        p.setColor(group, QPalette::Dark, QColor(105, 105, 105));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0));
        p.setColor(group, QPalette::Highlight, disabled ? QColor(200, 200, 200) : QColor(0, 120, 215));
        p.setColor(group, QPalette::HighlightedText, disabled ? disabledText : QColor(255, 255, 255));
        p.setColor(group, QPalette::Link, QColor(0, 0, 255));
        p.setColor(group, QPalette::LinkVisited, QColor(128, 0, 128));
    }
    return p;
}

QFont OneLookFont() {
    return platform::MakeFont(QStringLiteral("DejaVu Sans"), kOneLookFontPoints);
}

void ApplyOneLook(QApplication& app) {
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        app.setStyle(fusion);  // the application owns it
    }
    // After the style, which would put its own palette in place.
    app.setPalette(OneLookPalette());
    // The application's font replaces the ones a desktop theme gives
    // single classes (menus, headers, tool tips) as well.
    app.setFont(OneLookFont());
}

}  // namespace widgets
