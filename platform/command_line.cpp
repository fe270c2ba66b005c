#include "platform/command_line.h"

#include "platform/fs.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

constexpr qsizetype kMaxJoinedArguments = 1000;

bool namesAFolder(const QString& program) {
    return program.contains(u'\\') || program.contains(u'/') || program.contains(u':');
}

}  // namespace

QString commandLinePath(const QStringList& arguments,
                        const std::function<bool(const QString&)>& fileExists) {
    if (arguments.isEmpty()) {
        return {};
    }
    if (fileExists(arguments.front())) {
        return arguments.front();
    }
    QStringList parts;
    for (qsizetype i = 0; i < arguments.size() && i < kMaxJoinedArguments; ++i) {
        if (arguments[i].isEmpty()) {
            break;
        }
        parts << arguments[i];
    }
    return parts.join(u' ');
}

VPath argumentPath(const FileSystem& fs, const QString& argument) {
    const VPath asVirtual(argument);
    if (asVirtual.hasDrive() || argument.isEmpty()) {
        return asVirtual;
    }
    // A path of this machine (a file manager or a shell passes those).
    return fs.toVirtualFromCommandLine(argument).value_or(asVirtual);
}

ProgramCommand ParseProgramLine(const QString& line,
                                const std::function<bool(const QString&)>& isProgramFile) {
    if (line.trimmed().isEmpty()) {
        return {};
    }
    if (isProgramFile(line)) {
        return {line, {}, false};
    }
    QStringList parts = QProcess::splitCommand(line);
    if (parts.isEmpty()) {
        return {};
    }
    ProgramCommand command;
    command.program = parts.takeFirst();
    command.arguments = parts;
    command.onSearchPath = !namesAFolder(command.program) && !isProgramFile(command.program);
    return command;
}

ProgramLineStart startProgramLine(const FileSystem& fs, Processes& processes,
                                  const QString& line, const QString& mediaPath) {
    const ProgramCommand command =
        ParseProgramLine(line, [&fs](const QString& path) { return fs.isFile(VPath(path)); });
    ProgramLineStart out;
    if (command.program.isEmpty()) {
        return out;
    }
    out.attempted = true;
    QStringList arguments = command.arguments;
    if (!mediaPath.isEmpty()) {
        // The program is one of this machine's: it gets the media file by
        // its own path, as one argument.
        const auto native = fs.resolve(VPath(mediaPath));
        arguments << (native ? native->str() : mediaPath);
    }
    if (command.onSearchPath) {
        // Found as a shell finds it, on the search path; a name found
        // nowhere does not start.
        out.program = command.program;
        const QString found = QStandardPaths::findExecutable(command.program);
        if (!found.isEmpty()) {
            out.process = processes.startDetachedNative(NativePath(found), arguments, NativePath());
        }
    } else {
        const VPath program = programFile(fs, VPath(command.program));
        out.program = program.text();
        out.process = processes.startDetached(program, arguments, VPath());
    }
    return out;
}

}  // namespace platform
