#pragma once

#include "core/records.h"
#include "media/colours.h"
#include "media/media_toolbox.h"
#include "media/picture.h"
#include "workspace/state.h"

#include <QImage>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// The replay of a page: the journal drawn record by record onto a picture of
// the presentation's size, as the player shows the page at that point. One
// core for its two users: the positioning editor replays up to the element
// it positions and hands that element's picture back; the storyboard list
// replays the whole journal and takes a thumbnail after every record. What
// differs between them is told by ReplayParameters. Free of widgets: the two
// kinds drawn by painting a control (keyword list, long text) come in as
// painters.
namespace elements {

// The caller tags that ShowElementPicture puts in its not-found message.
struct ReplayTags {
    QString picture = QStringLiteral("Position 1");
    QString character = QStringLiteral("Position 1");
    QString panorama = QStringLiteral("Position 1");
    QString animation = QStringLiteral("Position 1");
};

// Where the two replays differ.
struct ReplayParameters {
    int pageWidth = 640;
    int pageHeight = 480;
    // The journal index at which the replay stops and whose element is
    // handed back instead of drawn (the positioned element); 0 replays the
    // whole journal and hands nothing back (the storyboard).
    int stopIndex = 0;
    // With a stop index: a record is drawn only when its column is before
    // limitColumn, or at limitColumn with a kind up to limitRow (the
    // positioned element's column and row).
    int limitColumn = 0;
    int limitRow = 0;
    // Hot zones are drawn when no column jump separates them from the
    // stopping record (the editor); never when false (the storyboard).
    bool drawHotZones = true;
    // A panorama whose Extra2 is 3 is not drawn (the storyboard); the
    // editor draws every panorama.
    bool hidePanoramaWithoutFinalImage = false;
    // ShowElementPicture of a picture gets (Colour2, Colour1) instead of
    // (Colour1, Colour2) (the storyboard).
    bool swapPictureColours = false;
    // The video's placeholder is drawn opaque, its white kept (the
    // storyboard); the editor leaves its white out.
    bool opaqueVideo = false;
    // A panorama whose size in Extra and ActionParam2 is not a positive
    // number is drawn at the picture's own size (the editor); when false it
    // is not drawn at all (the storyboard).
    bool panoramaOwnSizeFallback = true;
    ReplayTags tags;
    // The largest element picture, in bytes of Format_RGB32; a larger one
    // counts as one that cannot be drawn.
    std::size_t maxPictureBytes = std::size_t(256) << 20;
    // Painters of the keyword list (kind 60) and the long text (kind 61)
    // into a picture of the record's size; false when nothing could be
    // painted. Empty painters draw nothing.
    std::function<bool(media::PictureTarget&, const core::TElementRecord&)> paintKeywordList;
    std::function<bool(media::PictureTarget&, const core::TElementRecord&)> paintLongText;
    // Before the first record drawn after a column jump, with the column of
    // the record drawn before it (the storyboard's separator).
    std::function<void(int previousColumn)> onColumnJump;
    // After each record drawn (not the stopping one), with the page as it
    // now is (the storyboard's thumbnail).
    std::function<void(int index, const core::TElementRecord&, const QImage& page)> afterRecord;
};

// The pictures and the table the replay works on; kept by the caller
// between replays (the editor's Image2, PosiPageBackground and row table).
struct ReplayCanvas {
    QImage page;        // the page picture, Format_RGB32
    QImage background;  // what lies under every layer
    workspace::RowPositionTable rows;
    bool keywordListShown = false;
    bool longTextShown = false;

    // Both pictures of the page's size and black, the table and the flags
    // cleared (LoadPositionedElement's reset).
    void reset(int width, int height);
};

// The element at the stop index, prepared but not drawn.
struct ReplayedElement {
    int index = 0;
    core::TElementRecord record;
    // Image1: its client size, bitmap and display flags. Null when the
    // element could not be prepared (its picture missing, a size out of
    // range): the caller shows its rectangle over nothing.
    media::PictureTarget picture;
    bool drawn = false;
    // Where Image1 goes: the row rectangle.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    // The transparent colour of its picture, kClNone when it is opaque.
    media::WinColour transparentColour = media::kClNone;
    // A character's or an animation's whole frame strip (its frames side by
    // side, each of the element's size), for the preview.
    QImage strip;
};

struct ReplayResult {
    // The stop index was met; false when the journal ended before it.
    bool reached = false;
    std::optional<ReplayedElement> element;
};

// The journal as read whole (readRecordFile: record 0 first), replayed from
// record 1 onto the canvas. The canvas is not reset first.
ReplayResult ReplayPage(const std::vector<core::TElementRecord>& journal,
                        const ReplayParameters& parameters, media::MediaToolbox& toolbox,
                        ReplayCanvas& canvas);

// Whether the replay draws a record: kinds 1..61 with a file name, within
// the limit when there is one.
bool ReplayDraws(const core::TElementRecord& record, const ReplayParameters& parameters);

// The hot zone at journal index zoneIndex is still shown at the stop index:
// no column jump lies between them among the records the replay draws.
bool ZoneStillShown(const std::vector<core::TElementRecord>& journal, int zoneIndex,
                    const ReplayParameters& parameters);

// A decimal number of a record's text field, or fallback when it holds none.
int FieldNumber(const QString& text, int fallback);

// Draws a picture stretched into (x, y, w, h) of the page, without the
// pixels of key when there is one; clipped to the page.
void DrawPictureOnPage(QImage& page, const QImage& picture, int x, int y, int w, int h,
                       std::optional<media::WinColour> key);

}  // namespace elements
