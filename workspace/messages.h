#pragma once

namespace workspace {

// Messages of the language table that come after the ones the system has
// always had: refusals and failures it now reports instead of ignoring them.
constexpr int kMsgRenumberTargetExists = 500;  // a page renumbered onto existing files
constexpr int kMsgProgramNotStarted = 501;     // + " " + the program's path
constexpr int kMsgHelpNotOpened = 502;         // + " " + the help page's path
constexpr int kMsgPageFilesExist = 503;        // a new page onto files no page owns

}  // namespace workspace
