// The one look: Fusion, a light palette and 96 dpi fonts, the same whatever
// style, colours and fonts the desktop gave the application before.
#include "platform/application.h"
#include "widgets/look.h"

#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// What a desktop may have set up before the program's main applies the look:
// another style, a dark colour scheme, a large font, a font of its own for
// menus.
void desktopLook(const QString& styleName, const QColor& window, int fontPoints) {
    QApplication::setStyle(QStyleFactory::create(styleName));
    QPalette dark(window);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, window.darker());
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPointSize(fontPoints);
    QApplication::setFont(font);
    font.setPointSize(fontPoints + 4);
    QApplication::setFont(font, "QMenu");
}

// A small dialog with the usual widgets, as a test's screenshot takes it.
QImage dialogPicture() {
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("File name:"), &dialog));
    auto* edit = new QLineEdit(QStringLiteral("C:\\shows\\garden.OVJ"), &dialog);
    edit->selectAll();
    layout->addWidget(edit);
    auto* check = new QCheckBox(QStringLiteral("Loop"), &dialog);
    check->setChecked(true);
    layout->addWidget(check);
    layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    auto* disabled = new QPushButton(QStringLiteral("Cancel"), &dialog);
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    dialog.resize(260, 180);
    return dialog.grab().toImage();
}

}  // namespace

class LookTest : public QObject {
    Q_OBJECT
private slots:
    void the_look_is_fusion_light_and_at_96_dpi() {
        desktopLook(QStringLiteral("Windows"), QColor(30, 30, 30), 14);
        widgets::ApplyOneLook(*qApp);

        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        const QPalette palette = QApplication::palette();
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            QVERIFY(palette.color(group, QPalette::Window).lightness() > 200);
            QCOMPARE(palette.color(group, QPalette::Base), QColor(Qt::white));
            QCOMPARE(palette.color(group, QPalette::Text), QColor(Qt::black));
            QCOMPARE(palette.color(group, QPalette::WindowText), QColor(Qt::black));
        }
        QVERIFY(palette.color(QPalette::Disabled, QPalette::Text) != QColor(Qt::black));

        // 9 points at 96 dpi, as pixels: the screen's resolution counts for
        // nothing. Menus and headers have no font of their own any more.
        for (const QFont& font : {QApplication::font(), QMenu().font(), QHeaderView(Qt::Horizontal).font(),
                                  QLineEdit().font()}) {
            QCOMPARE(font.pixelSize(), 12);
            QCOMPARE(font.families(), QStringList{"DejaVu Sans"});
        }
        QCOMPARE(QLineEdit().palette().color(QPalette::Base), QColor(Qt::white));
    }

    void a_dialog_looks_the_same_whatever_the_desktop_had_set() {
        desktopLook(QStringLiteral("Windows"), QColor(30, 30, 30), 14);
        const QImage underDesktop = dialogPicture();
        widgets::ApplyOneLook(*qApp);
        const QImage first = dialogPicture();

        desktopLook(QStringLiteral("Fusion"), QColor(60, 20, 80), 9);
        QVERIFY(dialogPicture() != first);  // the pictures do tell looks apart
        widgets::ApplyOneLook(*qApp);
        QCOMPARE(dialogPicture(), first);
        QVERIFY(underDesktop != first);
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    LookTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "look_test.moc"
