// The system's three message boxes, clicked and keyed as a user would.
#include "platform/application.h"
#include "platform/testing/scripted_prompter.h"
#include "widgets/look.h"
#include "widgets/message_boxes.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace widgets;
using platform::testing::ScriptedPrompter;

namespace {

// Runs a box through a scripted prompter; act presses on the shown box.
template <class Ask>
int answer(Ask ask, const QString& boxName, std::function<void(QDialog&)> act,
           QStringList* buttons = nullptr, QString* caption = nullptr) {
    ScriptedPrompter p;
    p.expectDialog(boxName, [&](QDialog& d) {
        if (buttons) {
            for (auto* b : d.findChildren<QPushButton*>()) *buttons << b->text();
        }
        if (caption) *caption = d.windowTitle();
        act(d);
        return d.result();
    });
    return ask(p, QStringLiteral("Question?"));
}

void click(QDialog& d, const char* name) {
    QTest::mouseClick(d.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

}  // namespace

class MessageBoxesTest : public QObject {
    Q_OBJECT
private slots:
    void layout() {
        widgets::TFYNC box(QStringLiteral("Text"));
        QCOMPARE(box.windowTitle(), QStringLiteral("Warning"));
        QCOMPARE(box.Label1->size(), QSize(249, 105));
        QVERIFY(box.Label1->wordWrap());
        QCOMPARE(box.Label1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QVERIFY(box.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(box.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void yes_no_cancel() {
        QStringList buttons;
        QString caption;
        QCOMPARE(answer(widgets::AskYesNoCancel, "FYNC", [](QDialog& d) { click(d, "YesBtn"); }, &buttons,
                        &caption),
                 6);
        QCOMPARE(buttons, (QStringList{"&Yes", "&No", "Cancel"}));
        QCOMPARE(caption, QStringLiteral("Warning"));
        QCOMPARE(answer(widgets::AskYesNoCancel, "FYNC", [](QDialog& d) { click(d, "NoBtn"); }), 7);
        QCOMPARE(answer(widgets::AskYesNoCancel, "FYNC", [](QDialog& d) { click(d, "CancelBtn"); }), 2);
        QCOMPARE(answer(widgets::AskYesNoCancel, "FYNC", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }), 2);
    }

    void ok_cancel() {
        QCOMPARE(answer(widgets::AskOkCancel, "FOC", [](QDialog& d) { click(d, "OKBtn"); }), 1);
        QCOMPARE(answer(widgets::AskOkCancel, "FOC", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }), 2);
    }

    void ok() {
        QStringList buttons;
        QCOMPARE(answer(widgets::ShowMessageOk, "MessOk", [](QDialog& d) { click(d, "OKBtn"); }, &buttons), 1);
        QCOMPARE(buttons, QStringList{"OK"});
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    MessageBoxesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "message_boxes_test.moc"
