#include "player/zone_table.h"

#include "platform/errors.h"

namespace player {
namespace {

void requireZoneKind(int kind) {
    if (!ZoneTable::isZoneKind(kind)) {
        throw platform::Error(
            QStringLiteral("Range check error: element kind %1 has no zone.").arg(kind));
    }
}

}  // namespace

const ZoneTable::Zone& ZoneTable::zone(int kind) const {
    requireZoneKind(kind);
    return zones_[static_cast<size_t>(kind - kFirstKind)];
}

void ZoneTable::store(int kind, int left, int top, int width, int height, int record) {
    requireZoneKind(kind);
    if (kind > kLastElementKind) {
        return;
    }
    Zone& z = zones_[static_cast<size_t>(kind - kFirstKind)];
    z.ZoneLeft = left;
    z.ZoneTop = top;
    z.ZoneWidth = width;
    z.ZoneHeight = height;
    if (record != 0) {
        z.ZoneRecord = record;
    }
}

}  // namespace player
