#pragma once

#include "media/media_toolbox.h"
#include "player/printing.h"

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

namespace platform {
class FileSystem;
class Processes;
class Shell;
}  // namespace platform

namespace player {

// What the actions that reach outside the page use.
struct ActionEnvironment {
    const platform::FileSystem& fs;
    platform::Processes* processes = nullptr;
    platform::Shell* shell = nullptr;
    // LocateActionFile's searches and MediaDrive.
    media::MediaToolbox& toolbox;
    // The player's window picture, for PrintScreen.
    std::function<QImage()> grabWindow;
    // The default cursor before a program starts (none under hideCursor).
    std::function<void()> defaultCursor;
    // None: the print actions do nothing.
    std::unique_ptr<PlayerPrinting> printing;
};

// Actions 284 to 288.
//
// 284 runs the located p1 with no argument in its own folder; 285 runs it
// with the located p2 as its one argument. A located file that does not
// start as a program (a document, a stored ".exe") is opened by the
// desktop's shell instead, without p2. 286 hands p1 as stored to the shell:
// a text with "://" as a URL, unchanged; a path resolved on the current
// folder's drive when it has none. 287 prints the window, 288 the located
// text file. Located paths that begin with "\" are taken on MediaDrive
// first; a file found nowhere has shown message 59 and nothing runs.
class PlayerActions {
public:
    explicit PlayerActions(ActionEnvironment env) : env_(std::move(env)) {}
    void run(int message, const QString& p1, const QString& p2);

private:
    // The located file, or nothing (message 59 shown).
    std::optional<QString> locate(const QString& path);
    void startProgram(const QString& program, const QStringList& args);

    ActionEnvironment env_;
};

}  // namespace player
