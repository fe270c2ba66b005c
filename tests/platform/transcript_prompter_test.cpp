// The prompter of a program under test: every window answered at once, from
// the answer list or with its default, and written to the transcript.
#include "platform/prompter.h"
#include "platform/transcript.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace platform;

namespace {

// A box as the system's message boxes are made: a caption, the text in
// Label1, and push buttons that close it with their results.
struct Button {
    const char* text;
    int result;
    bool isDefault;
};
std::unique_ptr<QDialog> makeBox(const QString& name, const std::vector<Button>& buttons) {
    auto box = std::make_unique<QDialog>();
    box->setObjectName(name);
    box->setWindowTitle("Warning");
    auto* layout = new QVBoxLayout(box.get());
    auto* label = new QLabel("Save the changes?", box.get());
    label->setObjectName("Label1");
    layout->addWidget(label);
    for (const Button& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), box.get());
        button->setDefault(b.isDefault);
        QObject::connect(button, &QPushButton::clicked, box.get(),
                         [d = box.get(), r = b.result] { d->done(r); });
        layout->addWidget(button);
    }
    return box;
}

const std::vector<Button> kYesNoCancel = {{"&Yes", 6, true}, {"&No", 7, false}, {"Cancel", 2, false}};

struct Harness {
    QTemporaryDir dir;
    Transcript transcript{NativePath(dir.filePath("transcript.txt"))};

    std::vector<QStringList> lines() const {
        QFile file(transcript.file().str());
        std::vector<QStringList> result;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
                result.push_back(Transcript::parseLine(line));
            }
        }
        return result;
    }
};

}  // namespace

TEST(TranscriptPrompter, AnswersABoxByButtonTextAnswerWordOrDefault) {
    struct Case {
        const char* what;
        std::vector<Button> buttons;
        std::optional<QString> answer;  // nothing: the answers have run out
        int result;
        QString answered;
    };
    for (const Case& c : {
             Case{"no answers: the default button", kYesNoCancel, std::nullopt, 6, "Yes"},
             Case{"a button's text", kYesNoCancel, "No", 7, "No"},
             Case{"any case, no '&'", kYesNoCancel, "cAnCeL", 2, "Cancel"},
             Case{"an empty line", kYesNoCancel, "", 6, "Yes"},
             Case{"an unknown answer", kYesNoCancel, "Perhaps", 6, "Yes"},
             Case{"a word no button has", {{"OK", 1, true}}, "No", 7, "No"},
             Case{"no button at all", {}, std::nullopt, 0, ""},
             Case{"a word closes a box without buttons", {}, "OK", 1, "OK"},
         }) {
        Harness h;
        TranscriptPrompter prompter(&h.transcript,
                                    c.answer ? AnswerList({*c.answer}) : AnswerList());
        const auto box = makeBox("FYNC", c.buttons);
        EXPECT_EQ(prompter.runModal(*box), c.result) << c.what;
        EXPECT_FALSE(box->isVisible()) << c.what;
        const auto lines = h.lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_EQ(lines[0], (QStringList{"box", "FYNC", "Warning", "Save the changes?", c.answered}))
            << c.what;
    }
}

TEST(TranscriptPrompter, AButtonBoxsAcceptingButtonIsTheDefault) {
    QDialog dialog;
    dialog.setObjectName("TForm2");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    TranscriptPrompter prompter(nullptr, AnswerList());
    EXPECT_EQ(prompter.runModal(dialog), QDialog::Accepted);
}

TEST(TranscriptPrompter, TakesTheAnswersInTheOrderTheWindowsCome) {
    Harness h;
    QGuiApplication::setApplicationDisplayName("Orvalis");
    TranscriptPrompter prompter(&h.transcript,
                                AnswerList({"No", "whatever", "C:\\shows\\a b.OVJ", "Cancel",
                                            "#ff0000", "Cancel", "Cancel"}));
    const auto box = makeBox("FYNC", kYesNoCancel);
    EXPECT_EQ(prompter.runModal(*box), 7);
    prompter.plainMessage("Done.");  // one button: any answer is OK
    Prompter::FileDialog open;
    open.caption = "Open a project";
    EXPECT_EQ(prompter.chooseOpenFile(open), VPath("C:\\shows\\a b.OVJ"));
    EXPECT_EQ(prompter.chooseSaveFile(open), std::nullopt);
    EXPECT_EQ(prompter.chooseColour(Qt::blue), QColor(Qt::red));
    EXPECT_EQ(prompter.chooseFont(QFont("Arial")), std::nullopt);
    PrintSetup setup;
    setup.copies = 3;
    EXPECT_EQ(prompter.choosePrinter(setup), std::nullopt);
    // Run out: the defaults.
    EXPECT_EQ(prompter.choosePageSetup(setup).value().copies, 3);
    EXPECT_EQ(prompter.chooseColour(Qt::blue), QColor(Qt::blue));
    EXPECT_EQ(prompter.chooseOpenFile(open), std::nullopt);
    prompter.errorBox("Disk full.");

    const std::vector<QStringList> expected = {
        {"box", "FYNC", "Warning", "Save the changes?", "No"},
        {"box", "plain", "Orvalis", "Done.", "OK"},
        {"open", "Open a project", "C:\\shows\\a b.OVJ"},
        {"save", "Open a project", ""},
        {"colour", "#ff0000"},
        {"font", ""},
        {"print", "Cancel"},
        {"pagesetup", "OK"},
        {"colour", "#0000ff"},
        {"open", "Open a project", ""},
        {"box", "error", "Orvalis", "Disk full.", "OK"},
    };
    EXPECT_EQ(h.lines(), expected);
}

TEST(TranscriptPrompter, AWindowOpenedByAnAnswerComesAfterIt) {
    Harness h;
    TranscriptPrompter prompter(&h.transcript, AnswerList());
    const auto box = makeBox("FOC", {{"OK", 1, true}});
    const auto inner = makeBox("MessOk", {{"OK", 1, true}});
    QObject::connect(box->findChild<QPushButton*>(), &QPushButton::clicked,
                     [&] { prompter.runModal(*inner); });
    EXPECT_EQ(prompter.runModal(*box), 1);
    const auto lines = h.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].value(1), "FOC");
    EXPECT_EQ(lines[1].value(1), "MessOk");
}
