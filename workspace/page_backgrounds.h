#pragma once

#include "workspace/state.h"

namespace platform {
class FileSystem;
}

namespace workspace {

class PageModel;

// Gives the page background (kind 3) of every live page the size width ×
// height, in place in both its element file and its journal, so an element
// left uncommitted in a journal stays in the journal only; Left and Top
// stay. The page table is reopened (CurrentPage := 0 when it holds no
// page) and the current page's element file reopened afterwards. Nothing
// happens without a page table. True when a record changed (Modified is
// then set).
bool ResizePageBackgrounds(WorkspaceState& state, const platform::FileSystem& fs, PageModel& page,
                           int width, int height);

}  // namespace workspace
