#pragma once

#include "core/element_pack.h"
#include "platform/vpath.h"

namespace player {

// The work folder of a run: <playerFolder>\base.
platform::VPath PlayWorkFolder(const platform::VPath& playerFolder);

// Puts a presentation into the work folder for a normal run: every plain
// file of <playerFolder>\base is deleted (the folder is made when missing),
// the pack is copied to base\pages.tae (made writable) and its keyword file
// <pack less four>.PMG, when there is one, to base\MOTS.PMG; then the
// player's unpack of base\pages.tae writes the journals into base. When the
// unpack fails (the pack is missing: its path and message 3; it is empty:
// message 18) message 16 follows and the result is false; the run goes on
// either way. Input/output errors raise platform::FileError.
bool UnpackForPlay(const core::PackEnvironment& env, const platform::VPath& presentationFile,
                   const platform::VPath& playerFolder, core::UnpackReport* report = nullptr);

}  // namespace player
