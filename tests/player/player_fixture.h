#pragma once

// A presentation folder for the page sequencer: journals written by the
// test into C:\show\BASE, a language table with the texts the sequencer
// compares with, a fake clock, the OK box and the error box recorded, and
// element routines that log what they play before they end the element as
// the stand-in does.
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/prompter.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/temp_root.h"
#include "player/element_routines.h"
#include "player/messages.h"
#include "player/page_sequencer.h"
#include "record_samples.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace playertest {

// The texts the sequencer compares with on lines 0 to 420, and the test's
// own texts added or replaced by number.
inline core::LangTable playerLang(std::initializer_list<std::pair<int, const char*>> texts = {}) {
    QStringList lines;
    for (int i = 0; i <= 420; ++i)
        lines << QString::number(i) + u',';
    const auto set = [&](int n, const char* text) {
        lines[n] = QString::number(n) + u',' + QString::fromUtf8(text);
    };
    set(19, "The page cannot be found.");
    set(40, "Unknown transition.");
    set(122, "Disappear");
    set(123, "Background disappears");
    set(124, "Stop the sound");
    set(125, "Immediate display");
    set(220, "None");
    set(225, "Random blocks");
    set(280, "No action");
    set(281, "Go to page");
    set(282, "Go to column");
    set(283, "Go to page and column");
    set(284, "Run a program");
    set(285, "Run a program with a file");
    set(286, "Open a document");
    set(287, "Print the screen");
    set(288, "Print a text file");
    set(289, "Video");
    set(290, "Music");
    set(291, "Quit");
    for (const auto& [n, text] : texts)
        set(n, text);
    return core::LangTable(lines);
}

// The plain and error boxes, with what runs while one is shown.
class RecordingPrompter : public platform::Prompter {
public:
    int runModal(QDialog&) override {
        unexpected << "dialog";
        return 2;
    }
    void plainMessage(const QString& text) override { unexpected << "plain: " + text; }
    void errorBox(const QString& text) override {
        errors << text;
        if (duringErrorBox)
            duringErrorBox();
    }
    void beep() override {}
    std::optional<platform::VPath> chooseOpenFile(const FileDialog&) override { return {}; }
    std::optional<platform::VPath> chooseSaveFile(const FileDialog&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return {}; }
    std::optional<QFont> chooseFont(const QFont&) override { return {}; }
    std::optional<platform::PrintSetup> choosePrinter(const platform::PrintSetup&) override {
        unexpected << "print";
        return {};
    }
    std::optional<platform::PrintSetup> choosePageSetup(const platform::PrintSetup&) override {
        unexpected << "pagesetup";
        return {};
    }

    QStringList errors;
    QStringList unexpected;
    std::function<void()> duringErrorBox;
};

// What the routines and the page routines were asked to do, in order.
struct PlayLog {
    QStringList played;   // "<page>:<FileName>" of every element started
    QStringList actions;  // the other actions, "<message> <p1>"
    QStringList calls;    // the page routines called around runs
};

class LoggingRoutine : public player::EndAtOnceRoutine {
public:
    explicit LoggingRoutine(std::shared_ptr<PlayLog> log) : log_(std::move(log)) {}
    void show(player::PageSequencer& s) override {
        log_->played << QString::number(s.state().PlayPage) + u':' + s.state().ElementRec.FileName;
        EndAtOnceRoutine::show(s);
    }

private:
    std::shared_ptr<PlayLog> log_;
};

class LoggingPageRoutines : public player::PageRoutines {
public:
    explicit LoggingPageRoutines(std::shared_ptr<PlayLog> log) : log_(std::move(log)) {}
    void runOtherAction(int message, const QString& p1, const QString&) override {
        log_->actions << QString::number(message) + u' ' + p1;
    }
    void toggleVideo() override { log_->actions << "289 toggled"; }
    void toggleMusic() override { log_->actions << "290 toggled"; }
    void releaseLayers() override { log_->calls << "release layers"; }
    void stopElements() override { log_->calls << "stop elements"; }
    void clearBackgroundMusic() override { log_->calls << "music replaced"; }
    void preload(int index, const core::TElementRecord&) override {
        log_->calls << "preload " + QString::number(index);
    }
    void ClearAllLayers() override { log_->calls << "clear all layers"; }

private:
    std::shared_ptr<PlayLog> log_;
};

struct PlayerFixture {
    platform::testing::TempRoot root;
    platform::testing::FakeClock clock;
    core::LangTable lang = playerLang();
    RecordingPrompter prompter;
    QStringList okBoxes;
    std::function<void()> duringOkBox;
    std::shared_ptr<PlayLog> log = std::make_shared<PlayLog>();
    std::unique_ptr<player::PageSequencer> seq;
    QStringList notices;  // "waiting", "close <reason>", "cursor <busy|default>"

    PlayerFixture() { root.writeFile("c/show/BASE/.keep", ""); }

    player::SequencerEnvironment env() {
        return {root.fs(), lang, prompter, clock, [this](const QString& text) {
                    okBoxes << text;
                    if (duringOkBox)
                        duringOkBox();
                }};
    }

    player::PageSequencer& make(bool hideCursor = false, bool soundAvailable = false) {
        player::SequencerSettings settings;
        settings.playerFolder = platform::VPath("C:\\show");
        settings.presentationSize = QSize(64, 48);
        settings.hideCursor = hideCursor;
        settings.soundAvailable = soundAvailable;
        player::ElementRoutines routines;
        routines.fill(std::make_shared<LoggingRoutine>(log));
        seq = std::make_unique<player::PageSequencer>(env(), settings, routines,
                                                      std::make_shared<LoggingPageRoutines>(log));
        QObject::connect(seq.get(), &player::PageSequencer::pageWaiting,
                         [this] { notices << "waiting"; });
        QObject::connect(
            seq.get(), &player::PageSequencer::closeRequested, [this](player::CloseReason r) {
                notices << (r == player::CloseReason::PageMissing ? "close page missing"
                                                                  : "close quit");
            });
        QObject::connect(seq.get(), &player::PageSequencer::cursorRequested,
                         [this](player::PlayerCursor c) {
                             lastCursor = c == player::PlayerCursor::Busy ? "busy" : "default";
                         });
        return *seq;
    }
    QString lastCursor;

    void writeJournal(int page, const std::vector<core::TElementRecord>& records,
                      const QByteArray& tail = {}) {
        const platform::VPath path(QStringLiteral("C:\\show\\BASE\\%1.Jou").arg(page));
        core::writeRecordFile(root.fs(), path, records);
        if (!tail.isEmpty()) {
            const QString relative = QStringLiteral("c/show/BASE/%1.Jou").arg(page);
            root.writeFile(relative, root.readFile(relative) + tail);
        }
    }

    // An element of a kind in a column, named by its FileName.
    core::TElementRecord element(int kind, int column, const QString& name) {
        core::TElementRecord r = coretest::element(kind, column, name);
        r.Speed = 50;
        r.Action = lang.text(player::msg::kNoAction);
        r.Transition = lang.text(220);
        return r;
    }
    core::TElementRecord withAction(core::TElementRecord r, int message, const QString& p1,
                                    const QString& onClick = "non") {
        r.Action = lang.text(message);
        r.ActionParam1 = p1;
        r.OnClick = onClick;
        return r;
    }

    // Starts a page under the sequencer's barrier, as the window does.
    void play(int page, int column = 1) {
        seq->runGuarded([&] { seq->ShowPage(page, column); });
    }
};

}  // namespace playertest
