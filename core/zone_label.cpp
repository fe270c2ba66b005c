#include "core/zone_label.h"

#include "core/kinds.h"
#include "core/messages.h"

namespace core {

QString ZoneLabel(const LangTable& lang, int row) {
    return lang.text(msg::kHotZone) + u' ' + QString::number(row - kind::FirstZone + 1);
}

}  // namespace core
