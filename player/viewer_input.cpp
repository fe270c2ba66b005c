#include "player/viewer_input.h"

#include "core/kinds.h"
#include "core/typed_file.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/numbers.h"
#include "player/layer_compositor.h"
#include "player/messages.h"
#include "player/page_sequencer.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace player {
namespace {

constexpr int kPanoramaKind = core::kind::Panorama;

}  // namespace

bool ZoneContains(const ZoneTable::Zone& z, int x, int y) {
    const qint64 right = qint64(z.ZoneLeft) + z.ZoneWidth;
    const qint64 bottom = qint64(z.ZoneTop) + z.ZoneHeight;
    return z.ZoneLeft <= x && x <= right && z.ZoneTop <= y && y <= bottom;
}

ZoneHit HitZones(const ZoneTable& zones, int x, int y, bool panoramaSetUp) {
    ZoneHit hit;
    for (int kind = ZoneTable::kFirstKind; kind <= ZoneTable::kLastKind; ++kind) {
        const ZoneTable::Zone& z = zones.zone(kind);
        if (!ZoneContains(z, x, y)) {
            continue;
        }
        if (z.ZoneRecord != 0) {
            hit = {true, kind, z.ZoneRecord, kPanLeft};
        }
        if (kind == kPanoramaKind && panoramaSetUp) {
            const qint64 top = z.ZoneTop;
            const qint64 h = z.ZoneHeight;
            const qint64 w = z.ZoneWidth;
            int direction = kPanLeft;
            if (y <= top + h / 4) {
                direction = kPanUp;
            } else if (y >= top + h * 3 / 4) {
                direction = kPanDown;
            } else if (x > qint64(z.ZoneLeft) + w / 2) {
                direction = kPanRight;
            }
            hit = {true, kind, 0, direction};
        }
    }
    return hit;
}

bool HandZoneAt(const ZoneTable& zones, int x, int y, bool panoramaSetUp) {
    for (int kind = ZoneTable::kFirstKind; kind <= ZoneTable::kLastKind; ++kind) {
        const ZoneTable::Zone& z = zones.zone(kind);
        if ((z.ZoneRecord != 0 || (kind == kPanoramaKind && panoramaSetUp)) &&
            ZoneContains(z, x, y)) {
            return true;
        }
    }
    return false;
}

bool SaverMoveWatch::moved(QPoint position) {
    if (!reference_) {
        reference_ = position;
        return false;
    }
    const qint64 dx = std::llabs(qint64(position.x()) - reference_->x());
    const qint64 dy = std::llabs(qint64(position.y()) - reference_->y());
    return dx > kToleratedPixels || dy > kToleratedPixels;
}

int ScrolledPanoramaX(int x, qint64 step, int pictureWidth, int width, bool wrap) {
    qint64 next = qint64(x) + step;
    if (wrap && pictureWidth > 0) {
        next %= pictureWidth;
        if (next < 0) {
            next += pictureWidth;
        }
        return int(next);
    }
    next = std::min(next, qint64(pictureWidth) - width);
    return int(std::max<qint64>(next, 0));
}

int ScrolledPanoramaY(int y, qint64 step, int pictureHeight, int height) {
    qint64 next = qint64(y) + step;
    next = std::min(next, qint64(pictureHeight) - height);
    return int(std::max<qint64>(next, 0));
}

QImage PanoramaView(const QImage& picture, int x, int y, int width, int height, bool wrap) {
    QImage view(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    view.fill(Qt::black);
    if (picture.isNull()) {
        return view;
    }
    QPainter painter(&view);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int pw = picture.width();
    painter.drawImage(QPoint(0, 0), picture, QRect(x, y, width, height));
    const qint64 shown = qint64(pw) - x;
    if (wrap && pw > 0 && shown < width && shown >= 0) {
        // The rest of the view from the picture's first columns, as often
        // as a picture narrower than the view needs.
        for (qint64 at = shown; at < width; at += pw) {
            painter.drawImage(QPoint(int(at), 0), picture,
                              QRect(0, y, int(std::min<qint64>(pw, width - at)), height));
        }
    }
    return view;
}

std::optional<KeywordJump> FindKeyword(const std::vector<core::TKeywordRecord>& keywords,
                                       const QString& k) {
    for (size_t i = 1; i < keywords.size(); ++i) {
        const core::TKeywordRecord& r = keywords[i];
        if (r.Keyword == k) {
            if (r.Column.isEmpty()) {
                return KeywordJump{msg::kGoToPage, r.Page, QString()};
            }
            return KeywordJump{msg::kGoToPageAndColumn, r.Page, r.Column};
        }
    }
    return std::nullopt;
}

ViewerInput::ViewerInput(PageSequencer& sequencer, LayerCompositor* layers,
                         const platform::FileSystem& fs, bool saverMode, Hooks hooks)
    : seq_(sequencer), layers_(layers), fs_(fs), saverMode_(saverMode), hooks_(std::move(hooks)) {}

bool ViewerInput::panoramaSetUp() const {
    return layers_ && layers_->PanoramaRecord() != 0 && !layers_->PanoramaBitmap().isNull();
}

void ViewerInput::cursor(ViewerCursor c) {
    if (!seq_.settings().hideCursor && hooks_.setCursor) {
        hooks_.setCursor(c);
    }
}

platform::VPath ViewerInput::baseFile(const QString& name) const {
    return seq_.settings().playerFolder.child(QStringLiteral("BASE")).child(name);
}

core::TElementRecord ViewerInput::readJournalRecord(int record) const {
    core::TypedFile<core::TElementRecord> journal;
    journal.open(fs_, baseFile(QString::number(seq_.state().PlayPage) + QStringLiteral(".JOU")));
    if (record < 1 || record >= journal.size()) {
        throw platform::FileError(QStringLiteral("Read beyond end of file: record %1 of %2.")
                                      .arg(record)
                                      .arg(journal.path().text()));
    }
    return journal.read(record);
}

void ViewerInput::FormMouseDown(int x, int y) {
    PlayState& s = seq_.state();
    if (!s.PageReady || s.ActionRunning) {
        cursor(ViewerCursor::Default);
        return;
    }
    cursor(ViewerCursor::Busy);
    ZoneHit hit = HitZones(seq_.zones(), x, y, panoramaSetUp());
    // The panorama scrolls only while the page waits: during play the
    // playing element and its journal are left alone.
    if (hit.hit && hit.kind == kPanoramaKind && hit.record == 0 && !s.PageFinished) {
        hit = ZoneHit{};
    }
    if (!hit.hit) {
        s.ActionRunning = false;
        cursor(s.PageFinished ? ViewerCursor::Default : ViewerCursor::Busy);
        return;
    }
    s.ActionRunning = true;
    if (hit.kind == kPanoramaKind && hit.record == 0) {
        PanoramaScroll(layers_->PanoramaRecord(), hit.direction);
        return;
    }
    if (!s.PageFinished) {
        seq_.StopRun(false);
    }
    try {
        const core::TElementRecord r = readJournalRecord(hit.record);
        s.ReverseNextPending = r.ReverseNext == u"oui";
        seq_.RunAction(r.Action, r.ActionParam1, r.ActionParam2);
    } catch (...) {
        s.ActionRunning = false;
        throw;
    }
    cursor(ViewerCursor::Default);
}

void ViewerInput::Im1MouseMove(int x, int y) {
    if (saverMode_ && saverWatch_.moved(QPoint(x, y))) {
        if (hooks_.closeWindow) {
            hooks_.closeWindow();
        }
        return;
    }
    if (!seq_.state().PageFinished) {
        return;
    }
    cursor(HandZoneAt(seq_.zones(), x, y, panoramaSetUp()) ? ViewerCursor::Hand
                                                           : ViewerCursor::Default);
}

void ViewerInput::FormKeyDown(int key) {
    if ((key == kEscape || saverMode_) && hooks_.closeWindow) {
        hooks_.closeWindow();
    }
}

void ViewerInput::ComboBox1Click(const QString& keyword) {
    PlayState& s = seq_.state();
    if (!s.PageFinished) {
        return;
    }
    const platform::VPath file = baseFile(QStringLiteral("MOTS.PMG"));
    if (!fs_.isFile(file)) {
        return;
    }
    core::TypedFile<core::TKeywordRecord> keywords;
    keywords.open(fs_, file);
    const std::optional<KeywordJump> jump = FindKeyword(keywords.readAll(), keyword);
    keywords.close();
    if (!jump) {
        return;
    }
    s.ElementRec.ActionParam1 = jump->page;
    s.ElementRec.Action = seq_.lang().text(jump->message);
    s.ElementRec.ActionParam2 = jump->column;
    s.ReverseNextPending = false;
    s.ActionPending = false;
    seq_.RunAction(s.ElementRec.Action, s.ElementRec.ActionParam1, s.ElementRec.ActionParam2);
}

void ViewerInput::PanoramaScroll(int record, int direction) {
    PlayState& s = seq_.state();
    s.ElementRec = readJournalRecord(record);
    const core::TElementRecord& e = s.ElementRec;
    const int w = std::max(e.Width, 1);
    const int h = std::max(e.Height, 1);
    s.WorkWidth = w;
    s.WorkHeight = h;
    const int pw = platform::toInt(e.Extra);
    const int ph = platform::toInt(e.ActionParam2);
    const bool wrap = e.Text == u"oui";
    const qint64 across = qint64(e.Width) * e.Colour1 / 100;
    const qint64 down = qint64(e.Height) * e.Colour2 / 100;
    int x = layers_->PanoramaX();
    int y = layers_->PanoramaY();
    switch (direction) {
        case kPanLeft:
            x = ScrolledPanoramaX(x, -across, pw, w, wrap);
            break;
        case kPanRight:
            x = ScrolledPanoramaX(x, across, pw, w, wrap);
            break;
        case kPanUp:
            y = ScrolledPanoramaY(y, -down, ph, h);
            break;
        default:
            y = ScrolledPanoramaY(y, down, ph, h);
            break;
    }
    layers_->setPanoramaPosition(x, y);
    s.WorkBitmap = PanoramaView(layers_->PanoramaBitmap(), x, y, w, h, wrap && pw > 0);
    s.ElementRec.Transition = seq_.lang().text(msg::kNoTransition);
    s.ReverseNextPending = false;
    s.ActionRunning = false;
    seq_.StartTransition();
}

}  // namespace player
