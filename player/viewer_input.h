#pragma once

#include "core/records.h"
#include "platform/vpath.h"
#include "player/zone_table.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform {
class FileSystem;
}

namespace player {

class LayerCompositor;
class PageSequencer;

// The directions of a panorama click.
enum PanoramaDirection { kPanLeft = 0, kPanRight = 1, kPanUp = 2, kPanDown = 3 };

// What a click at a point of the page meets in the zone table.
struct ZoneHit {
    bool hit = false;
    int kind = 0;    // the kind of the zone that decides (25: the panorama)
    int record = 0;  // its journal record (0 for the panorama)
    int direction = kPanLeft;
};

// Whether a zone's rectangle holds the point, its edges included; the sums
// of its edges are taken in 64 bits.
bool ZoneContains(const ZoneTable::Zone& zone, int x, int y);

// The hit test of a click: zones later in the table lie above earlier ones,
// so the last zone under the point that has a record, or is the panorama's
// zone (only while a panorama is set up), decides. A zone without a record
// never undoes an earlier hit.
ZoneHit HitZones(const ZoneTable& zones, int x, int y, bool panoramaSetUp);

// The hand cursor's rule: the first zone in table order under the point
// that has a record or is the set-up panorama.
bool HandZoneAt(const ZoneTable& zones, int x, int y, bool panoramaSetUp);

// The screen saver's end by the pointer: the first move is the reference;
// a later one more than 5 pixels away from it, across or down, ends the run.
class SaverMoveWatch {
public:
    static constexpr int kToleratedPixels = 5;
    // True when this move ends the run.
    bool moved(QPoint position);

private:
    std::optional<QPoint> reference_;
};

// The panorama's scroll arithmetic. The horizontal position after a step:
// with wrap (and a picture width above 0) brought back into 0..pw-1 by a
// modulo; without, held at pw - width, then at 0.
int ScrolledPanoramaX(int x, qint64 step, int pictureWidth, int width, bool wrap);
// The vertical position after a step, held at ph - height, then at 0.
int ScrolledPanoramaY(int y, qint64 step, int pictureHeight, int height);
// The visible width x height part of the picture from (x, y); with wrap, a
// part that runs past the picture's right end goes on with its first
// columns.
QImage PanoramaView(const QImage& picture, int x, int y, int width, int height, bool wrap);

// The jump of a keyword: the first record from 1 on whose Keyword is
// exactly k (letter case counts), as the action keyword (281 with an empty
// Column, else 283) and its two parameters. Nothing without a match.
struct KeywordJump {
    int message = 0;
    QString page;
    QString column;
};
std::optional<KeywordJump> FindKeyword(const std::vector<core::TKeywordRecord>& keywords,
                                       const QString& k);

enum class ViewerCursor { Busy, Default, Hand };

// The viewer's mouse, keys and keyword list over a sequencer and its
// layers. The window passes its events on; each handler may raise
// platform::Error (a zone record beyond the journal, a keyword file that
// cannot be read, a page or column that is not a number), which the window
// runs under the sequencer's barrier.
class ViewerInput {
public:
    struct Hooks {
        std::function<void()> closeWindow;
        std::function<void(ViewerCursor)> setCursor;  // never called under hideCursor
    };
    ViewerInput(PageSequencer& sequencer, LayerCompositor* layers, const platform::FileSystem& fs,
                bool saverMode, Hooks hooks);

    void FormMouseDown(int x, int y);
    void Im1MouseMove(int x, int y);
    // Esc (27) closes the window; in a screen-saver run every key does.
    void FormKeyDown(int key);
    // A keyword chosen in the keyword list, while the page waits.
    void ComboBox1Click(const QString& keyword);
    void PanoramaScroll(int record, int direction);

    bool panoramaSetUp() const;
    static constexpr int kEscape = 27;

private:
    core::TElementRecord readJournalRecord(int record) const;
    platform::VPath baseFile(const QString& name) const;
    void cursor(ViewerCursor c);

    PageSequencer& seq_;
    LayerCompositor* layers_;
    const platform::FileSystem& fs_;
    bool saverMode_;
    Hooks hooks_;
    SaverMoveWatch saverWatch_;
};

}  // namespace player
