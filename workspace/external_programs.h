#pragma once

#include <optional>

namespace workspace {

// The external programs of the general settings (the Create menu and Open
// Media of the grid's menu).
enum class ExternalProgram { Draw, Scan, RecordSound, ViewVideo, EditVideo, EditText };
// The general settings line that holds the program's command line.
int ExternalProgramLine(ExternalProgram program);
// The program of a general settings line; nothing for another line.
std::optional<ExternalProgram> ExternalProgramOfLine(int line);
// Whether the program is given the media of a non-empty cell of this row.
bool ExternalProgramTakesMedia(ExternalProgram program, int row);

// What a settings line starts: platform::ParseProgramLine, and
// platform::startProgramLine to start it.

}  // namespace workspace
