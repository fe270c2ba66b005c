#pragma once

#include <QRect>
#include <array>

namespace player {

// The hot zones of the page being played: one zone per element kind 2 to 63
// (zone index = kind - 2), each with the journal record whose action it runs
// (0 = none) and its rectangle in page pixels (all 0 when the kind has no
// element in the run). Every access names a kind and is checked: a kind
// outside 2..63 raises platform::Error, never touching memory beyond the
// table. Kinds 62 and 63 are no element kinds: their zones stay empty.
class ZoneTable {
public:
    static constexpr int kFirstKind = 2;
    static constexpr int kLastKind = 63;
    static constexpr int kZones = kLastKind - kFirstKind + 1;  // 62
    static constexpr int kLastElementKind = 61;

    struct Zone {
        int ZoneRecord = 0;
        int ZoneLeft = 0;
        int ZoneTop = 0;
        int ZoneWidth = 0;
        int ZoneHeight = 0;

        bool operator==(const Zone&) const = default;
    };

    // Every zone back to record 0 and rectangle 0,0,0,0.
    void clear() { zones_.fill(Zone{}); }

    // The zone of a kind; raises platform::Error outside 2..63.
    const Zone& zone(int kind) const;
    // Sets the rectangle of a kind's zone, and its record when record is
    // not 0. Raises platform::Error outside 2..63; kinds 62 and 63 store
    // nothing.
    void store(int kind, int left, int top, int width, int height, int record);

    static bool isZoneKind(int kind) { return kind >= kFirstKind && kind <= kLastKind; }

private:
    std::array<Zone, kZones> zones_{};
};

}  // namespace player
