#pragma once

#include "core/lang_table.h"

#include <QString>

namespace core {

// The label of a hot zone, in its grid cell and in its record's FileName:
// message 168, a blank and the zone's number (row 50 is zone 1, row 59
// zone 10).
QString ZoneLabel(const LangTable& lang, int row);

}  // namespace core
