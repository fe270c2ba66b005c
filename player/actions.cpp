#include "player/actions.h"

#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "player/media_access.h"
#include "player/messages.h"

#include <QUrl>

namespace player {

std::optional<QString> PlayerActions::locate(const QString& path) {
    QString p = path;
    if (p.startsWith(u'\\') && env_.toolbox.host().drives) {
        p = env_.toolbox.host().drives->MediaDrive + p;
    }
    const QString found = LocateActionFile(env_.toolbox, p);
    if (found == u"0") {
        return std::nullopt;
    }
    return found;
}

void PlayerActions::startProgram(const QString& program, const QStringList& args) {
    if (env_.defaultCursor) {
        env_.defaultCursor();
    }
    const platform::VPath file = env_.fs.absolute(platform::VPath(program));
    bool started = false;
    if (env_.processes) {
        started = env_.processes->startDetached(file, args, file.parent()).started;
    }
    if (!started && env_.shell) {
        env_.shell->open(file);
    }
}

void PlayerActions::run(int message, const QString& p1, const QString& p2) {
    switch (message) {
        case msg::kRunProgram:
            if (const auto program = locate(p1)) {
                startProgram(*program, {});
            }
            break;
        case msg::kRunProgramWithFile: {
            const auto program = locate(p1);
            if (!program) {
                break;
            }
            if (const auto file = locate(p2)) {
                startProgram(*program, {*file});
            }
            break;
        }
        case msg::kOpenDocument:
            if (!env_.shell) {
                break;
            }
            if (p1.contains(QStringLiteral("://"))) {
                env_.shell->open(QUrl(p1));
            } else {
                env_.shell->open(env_.fs.absolute(platform::VPath(p1)));
            }
            break;
        case msg::kPrintScreen:
            if (env_.printing && env_.grabWindow) {
                env_.printing->PrintScreen(env_.grabWindow());
            }
            break;
        case msg::kPrintTextFile:
            if (!env_.printing) {
                break;
            }
            if (const auto file = locate(p1)) {
                env_.printing->PrintTextFile(env_.fs, platform::VPath(*file));
            }
            break;
        default:
            break;
    }
}

}  // namespace player
