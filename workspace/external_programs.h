#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace workspace {

// The external programs of the general settings (the Create menu and Open
// Media of the grid's menu).
enum class ExternalProgram { Draw, Scan, RecordSound, ViewVideo, EditVideo, EditText };
// The general settings line that holds the program's command line.
int ExternalProgramLine(ExternalProgram program);
// Whether the program is given the media of a non-empty cell of this row.
bool ExternalProgramTakesMedia(ExternalProgram program, int row);

// What a settings line starts. A line that names an existing program file
// as a whole is that program, blanks and all (the general properties store
// full paths); any other line is a program followed by its arguments, split
// as a shell would split them (quotes group, nothing is expanded). A program
// named without any folder is looked up on the search path.
struct ProgramCommand {
    QString program;  // empty: nothing to start
    QStringList arguments;
    bool onSearchPath = false;
};
ProgramCommand ParseProgramLine(const QString& line,
                                const std::function<bool(const QString&)>& isProgramFile);

}  // namespace workspace
