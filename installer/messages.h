#pragma once

#include "core/messages.h"

// Lines of the language table that the installer names itself. Its table is
// the presentation's rlang.asc beside the installer.
namespace installer::msg {

using core::msg::kCannotBeFound;
using core::msg::kTheFile;
// "... could not be created", before a folder's path.
inline constexpr int kFolderNotCreated = 28;
// The gradient kind of the installer's window (vertical bands).
inline constexpr int kGradientKind = 181;
// The action keywords whose parameters name files: run a program with a
// file (the file is ActionParam2) and print a text file (ActionParam1).
inline constexpr int kActionRunWithFile = 285;
inline constexpr int kActionPrintText = 288;

}  // namespace installer::msg
