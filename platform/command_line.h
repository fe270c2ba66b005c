#pragma once

#include "platform/processes.h"
#include "platform/vpath.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class FileSystem;

// What a program is given on its command line, and the program lines of the
// settings that a program starts: shared by every program.

// The path a command line names: argument 1 alone when it names an existing
// file (a path with blanks given as one argument stays as it is), else the
// arguments joined with one blank, stopping at the first empty one and
// after 1000 at most (rebuilding a path that a caller split at its blanks).
// Empty for no arguments.
QString commandLinePath(const QStringList& arguments,
                        const std::function<bool(const QString&)>& fileExists);

// A command-line path in the system's form: a path with a drive as it is, a
// path of this machine (absolute, or relative to the process's working
// folder) through the drive table; one that no drive holds is kept as
// written.
VPath argumentPath(const FileSystem& fs, const QString& argument);

// What a settings line starts. A line that names an existing program file
// as a whole is that program, blanks and all (the settings store full
// paths); any other line is a program followed by its arguments, split as a
// shell would split them (quotes group, nothing is expanded). A program
// named without any folder is looked up on the search path.
struct ProgramCommand {
    QString program;  // empty: nothing to start
    QStringList arguments;
    bool onSearchPath = false;
};
ProgramCommand ParseProgramLine(const QString& line,
                                const std::function<bool(const QString&)>& isProgramFile);

// What startProgramLine did.
struct ProgramLineStart {
    // False when the line names nothing to start (then nothing was tried).
    bool attempted = false;
    StartedProcess process;
    // The program as the user knows it, for a message when it did not start:
    // its virtual path, or the name looked up on the search path.
    QString program;
};

// Starts what a settings line names (ParseProgramLine over the file system:
// a program file is a file of it), with mediaPath, when not empty, as the
// last argument in this machine's form. A program with a folder is found by
// programFile() ("X:\draw.exe" finds "X:\draw"), a bare name on the
// search path ($PATH; one found nowhere is not started); the work folder is
// the file system's current folder, or the process's own for a program of
// the search path. Nothing goes through a shell.
ProgramLineStart startProgramLine(const FileSystem& fs, Processes& processes,
                                  const QString& line, const QString& mediaPath = {});

}  // namespace platform
