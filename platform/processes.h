#pragma once

#include "platform/fs.h"
#include "platform/transcript.h"
#include "platform/vpath.h"

#include <QString>
#include <QStringList>

namespace platform {

// What a start reports: whether the program runs, and its process id.
struct StartedProcess {
    bool started = false;
    qint64 pid = 0;
};

// Starting other programs. A program gets its arguments as a list and never
// goes through a shell, so a media path or any text from a record is one
// argument whatever blanks, quotes or semicolons it holds. The caller never
// waits for the program, except for a hand-over file (waitForFile).
class Processes {
public:
    virtual ~Processes() = default;

    // Starts program (a virtual path, resolved without regard to case) in
    // workDir; an empty workDir means the file system's current folder.
    // Nothing is started when the program or the folder does not exist.
    virtual StartedProcess startDetached(const VPath& program, const QStringList& args,
                                         const VPath& workDir) = 0;
    // The same for a native program and folder (an empty workDir keeps the
    // process's own working folder); for the platform layer's own tools.
    virtual StartedProcess startDetachedNative(const NativePath& program, const QStringList& args,
                                               const NativePath& workDir) = 0;

    // Waits until file exists, checking every pollMs milliseconds without
    // processing any window event. With a pid (from startDetached), it
    // waits while that process runs until the file holds a whole line
    // (ended by CR LF), so a hand-over caught half written is not taken,
    // and it stops when the process has ended, so a program that crashes
    // or exits without writing the file cannot hang the caller for good.
    // True when the file appeared.
    virtual bool waitForFile(const VPath& file, int pollMs, qint64 pid) = 0;
};

// Processes of this machine, over QProcess::startDetached.
class SystemProcesses final : public Processes {
public:
    // fs resolves the virtual paths; it must outlive this object.
    explicit SystemProcesses(const FileSystem& fs) : fs_(fs) {}

    StartedProcess startDetached(const VPath& program, const QStringList& args,
                                 const VPath& workDir) override;
    StartedProcess startDetachedNative(const NativePath& program, const QStringList& args,
                                       const NativePath& workDir) override;
    bool waitForFile(const VPath& file, int pollMs, qint64 pid) override;

    // From now on every start handed to the system (a program and folder
    // that exist) is written to the transcript first, as a "start" line with
    // the program's native path and the arguments; nothing when null. The
    // transcript must outlive this object.
    void setTranscript(const Transcript* transcript) { transcript_ = transcript; }

private:
    const FileSystem& fs_;
    const Transcript* transcript_ = nullptr;
};

// The program file a path names, as the system's code spells it
// ("X:\prog\runorva.exe"): that file when it exists, else the same path
// without its final ".exe" (any letter case), which is how our programs are
// built on Linux ("X:\prog\runorva"). Copies made with the ".exe" name (the
// installer's and the export's) are found as they are.
VPath programFile(const FileSystem& fs, const VPath& path);
// programFile() of a program name in a folder: programPath(fs, AppDir,
// "runorva.exe").
VPath programPath(const FileSystem& fs, const VPath& folder, const QString& programName);

// The program's own file, from argv[0]: a name with a slash is taken against
// cwd (symbolic links are not followed, so a copy or a link keeps its own
// name); a bare name is looked up in searchPath (a $PATH-style list). Empty
// when argv0 is empty or a bare name is not found.
NativePath resolveSelfPath(const QString& argv0, const QString& cwd, const QString& searchPath);
// resolveSelfPath() of QCoreApplication's argv[0] with the current folder and
// $PATH; QCoreApplication::applicationFilePath() when that gives nothing.
NativePath selfPath();
// The file name of selfPath(): "runorva", or "demo.scr" for a screen-saver
// copy.
QString selfName();

// A program name less its last four characters when it ends in a dot and
// three characters ("demo.scr" -> "demo", "runorva.exe" -> "runorva"); a
// name without such an extension, as our own programs are named, is kept
// whole ("runorva" -> "runorva").
QString programStem(const QString& programName);

// True while the process runs; false once it has ended, also when it is a
// zombie that no one has reaped yet.
bool isProcessRunning(qint64 pid);

}  // namespace platform
