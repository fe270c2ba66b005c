#include "workspace/external_programs.h"

#include "core/kinds.h"

namespace workspace {
int ExternalProgramLine(ExternalProgram program) {
    switch (program) {
        case ExternalProgram::Draw:
            return 0;
        case ExternalProgram::Scan:
            return 1;
        case ExternalProgram::RecordSound:
            return 2;
        case ExternalProgram::ViewVideo:
            return 3;
        case ExternalProgram::EditVideo:
            return 4;
        case ExternalProgram::EditText:
            return 13;
    }
    return 0;
}

std::optional<ExternalProgram> ExternalProgramOfLine(int line) {
    for (ExternalProgram p : {ExternalProgram::Draw, ExternalProgram::Scan,
                              ExternalProgram::RecordSound, ExternalProgram::ViewVideo,
                              ExternalProgram::EditVideo, ExternalProgram::EditText}) {
        if (ExternalProgramLine(p) == line) {
            return p;
        }
    }
    return std::nullopt;
}

bool ExternalProgramTakesMedia(ExternalProgram program, int row) {
    switch (program) {
        case ExternalProgram::Draw:
            return row >= core::kind::FirstPicture && row <= core::kind::LastAnimation;
        case ExternalProgram::RecordSound:
            return row == core::kind::Sound;
        case ExternalProgram::ViewVideo:
            return row == core::kind::Video;
        case ExternalProgram::EditText:
            return row == core::kind::LongText;
        case ExternalProgram::Scan:
        case ExternalProgram::EditVideo:
            return false;
    }
    return false;
}

}  // namespace workspace
