#include "platform/processes.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <sys/types.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

namespace platform {

StartedProcess SystemProcesses::startDetached(const VPath& program, const QStringList& args,
                                              const VPath& workDir) {
    const std::optional<NativePath> native = fs_.resolve(program);
    if (!native || !QFileInfo(native->str()).isFile()) {
        return {};
    }
    const std::optional<NativePath> dir =
        fs_.resolve(workDir.isEmpty() ? fs_.currentFolder() : workDir);
    if (!dir || !QFileInfo(dir->str()).isDir()) {
        return {};
    }
    return startDetachedNative(*native, args, *dir);
}

StartedProcess SystemProcesses::startDetachedNative(const NativePath& program,
                                                    const QStringList& args,
                                                    const NativePath& workDir) {
    if (program.isEmpty()) {
        return {};
    }
    if (transcript_) {
        transcript_->append(QStringList{QStringLiteral("start"), program.str()} + args);
    }
    QProcess process;
    process.setProgram(program.str());
    process.setArguments(args);
    if (!workDir.isEmpty()) {
        process.setWorkingDirectory(workDir.str());
    }
    StartedProcess result;
    result.started = process.startDetached(&result.pid);
    if (!result.started) {
        result.pid = 0;
    }
    return result;
}

namespace {

// True once the file ends a line with CR LF, or is too large to be a
// hand-over still being written.
bool holdsWholeLine(const FileSystem& fs, const VPath& file) {
    constexpr qint64 kMaxHandOverBytes = 64 * 1024;
    try {
        return fs.readAll(file, kMaxHandOverBytes).contains("\r\n");
    } catch (const FileError&) {
        return fs.isFile(file);
    }
}

}  // namespace

bool SystemProcesses::waitForFile(const VPath& file, int pollMs, qint64 pid) {
    const unsigned long stepMs = static_cast<unsigned long>(std::max(1, pollMs));
    for (;;) {
        // While the program runs, a file still being written is waited for
        // until its first line is whole.
        if (fs_.isFile(file) && (pid <= 0 || holdsWholeLine(fs_, file))) {
            return true;
        }
        if (pid > 0 && !isProcessRunning(pid)) {
            // The program may have written the file just before it ended.
            return fs_.isFile(file);
        }
        QThread::msleep(stepMs);
    }
}

VPath programFile(const FileSystem& fs, const VPath& path) {
    if (fs.isFile(path)) {
        return path;
    }
    const QString& text = path.text();
    if (text.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) {
        return VPath(text.left(text.size() - 4));
    }
    return path;
}

VPath programPath(const FileSystem& fs, const VPath& folder, const QString& programName) {
    return programFile(fs, folder.child(programName));
}

NativePath resolveSelfPath(const QString& argv0, const QString& cwd, const QString& searchPath) {
    if (argv0.isEmpty()) {
        return {};
    }
    const auto absoluteIn = [&cwd](const QString& path) {
        return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : cwd + u'/' + path);
    };
    if (argv0.contains(u'/')) {
        return NativePath(absoluteIn(argv0));
    }
    // A bare name was found through the search path, as a shell does it; an
    // empty entry stands for the current folder.
    for (const QString& entry : searchPath.split(u':')) {
        const QString candidate =
            absoluteIn((entry.isEmpty() ? QStringLiteral(".") : entry) + u'/' + argv0);
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable()) {
            return NativePath(candidate);
        }
    }
    return {};
}

NativePath selfPath() {
    if (!QCoreApplication::instance()) {
        return {};
    }
    const QStringList args = QCoreApplication::arguments();
    NativePath path =
        resolveSelfPath(args.value(0), QDir::currentPath(), qEnvironmentVariable("PATH"));
    if (path.isEmpty()) {
        const QString file = QCoreApplication::applicationFilePath();
        if (QDir::isAbsolutePath(file)) {
            path = NativePath(file);
        }
    }
    return path;
}

QString selfName() {
    return selfPath().fileName();
}

QString programStem(const QString& programName) {
    const qsizetype n = programName.size();
    if (n > 4 && programName[n - 4] == u'.') {
        return programName.left(n - 4);
    }
    return programName;
}

bool isProcessRunning(qint64 pid) {
    if (pid <= 0 || pid > INT_MAX) {
        return false;
    }
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) {
        return false;
    }
    // A process that has ended but is not reaped yet still answers kill();
    // its state in /proc is Z (zombie) or X (dead).
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.read(512);
        const qsizetype close = text.lastIndexOf(')');
        if (close >= 0 && close + 2 < text.size()) {
            const char state = text[close + 2];
            if (state == 'Z' || state == 'X') {
                return false;
            }
        }
    }
    return true;
}

}  // namespace platform
