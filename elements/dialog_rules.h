#pragma once

#include "core/records.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace workspace {
class PageModel;
struct WorkspaceState;
}  // namespace workspace

namespace elements {

// The rules of the element dialogs that need no widget: which parameter
// controls an action or a transition shows, the size questions, the record
// a dialog starts from, the checks of a chosen path and of the library's
// hand-over line.

using MessageText = std::function<QString(int)>;

// Which of the four action parameter controls show for an action text.
struct ActionParamControls {
    bool param1 = false;
    bool browse1 = false;
    bool param2 = false;
    bool browse2 = false;
    bool operator==(const ActionParamControls&) const = default;
};
ActionParamControls ActionParamControlsFor(const QString& action, const MessageText& msg);

// What the two browse buttons do for an action.
enum class ActionBrowse { Nothing, AnyFile, Page };
ActionBrowse ActionParam1Browse(const QString& action, const MessageText& msg);
ActionBrowse ActionParam2Browse(const QString& action, const MessageText& msg);

// The parameter of a transition: strips take a number of lines, wipes and
// corners a stretch flag, the others none.
enum class TransitionParam { None, Lines, Stretch };
TransitionParam TransitionParamFor(const QString& transition, const MessageText& msg);
// True for the strips along the width (messages 241, 242), whose lines
// run across the element's width.
bool IsVerticalStrip(const QString& transition, const MessageText& msg);

// The element a dialog starts from: a new one from a zero record (flags
// "non", empty texts, Pause 0), a modified one from its stored record.
core::TElementRecord NewElementRecord();

// The texts of the two size questions.
QString StretchQuestionText(const MessageText& msg, int pictureWidth, int pictureHeight,
                            int rowWidth, int rowHeight);
QString ChangePositionsQuestionText(const MessageText& msg, const QString& left, const QString& top,
                                    const QString& width, const QString& height, int rowLeft,
                                    int rowTop, int rowWidth, int rowHeight);

// A picture of W x H centred in the presentation.
struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};
Rect NaturalSizeCentred(int pictureWidth, int pictureHeight, int projectWidth, int projectHeight);

// A path chosen in a file dialog as a record stores it: from its backslash
// on, without drive ("D:\PICS\A.BMP" -> "\PICS\A.BMP").
QString DriveLessPath(const platform::VPath& path);
// Why a chosen file cannot be stored in a field of that capacity: its
// drive-less path is longer, has characters without a Windows-1252 form,
// or the file's own name (nativeName) holds a backslash, which a stored
// path would take for a folder. Nothing when it can be stored.
enum class PathRefusal { TooLong, NotStorable };
std::optional<PathRefusal> RefuseChosenPath(const QString& driveLess, const QString& nativeName,
                                            int capacity);

// What the media library handed over in repbiblio.txt: its first line, or
// "$" (nothing chosen) for an empty file, a "$" line or any line that is
// not a full path "X:\...".
QString LibraryChoice(const QByteArray& handOver);
// True once the hand-over file holds a whole line (ended by CR LF).
bool HandOverComplete(const QByteArray& handOver);

// Whether a cell of a picture row makes something to disappear: a cell
// that is not empty and is none of the disappearance markers ("disparition"
// and the texts of messages 122 and 123).
bool CellShowsAPicture(const QString& cellText, const MessageText& msg);
// The disappear rule of the picture dialog: row 3 always; another row when
// its position entry has a size and one of its cells before col shows a
// picture.
bool PictureMayDisappear(workspace::PageModel& page, int col, int row);

// The help page of each element dialog, French and English.
struct HelpPage {
    const char* french;
    const char* english;
};
inline constexpr HelpPage kPictureHelp{"image", "image"};
inline constexpr HelpPage kBackgroundHelp{"disparition", "background"};
inline constexpr HelpPage kTextHelp{"texte", "text"};
inline constexpr HelpPage kZoneHelp{"zoneclic", "hot_zone"};
inline constexpr HelpPage kVideoHelp{"video", "video"};
inline constexpr HelpPage kSoundHelp{"son", "sound"};

// The media preview of the video and sound dialogs.
// Start and end as a record stores them: the smaller first.
struct PlayRange {
    int startMs = 0;
    int endMs = 0;
    bool operator==(const PlayRange&) const = default;
};
PlayRange StoredPlayRange(int startMs, int endMs);
// Where a position typed while the player is stopped moves it: at most
// length - 1, never below 0.
qint64 ClampPreviewPosition(qint64 positionMs, qint64 lengthMs);
// A start or end typed beyond the length of the medium that is open: set
// back to the length. The video keeps any value while its length is 0
// (zeroLengthLimits false); the sound is held at 0 then.
int ClampPlayLimit(int valueMs, qint64 lengthMs, bool zeroLengthLimits);

}  // namespace elements
