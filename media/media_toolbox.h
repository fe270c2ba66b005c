#pragma once

#include "core/drive_scan.h"
#include "media/colours.h"
#include "media/picture.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
#include "platform/fs.h"
#include "platform/media_player.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace media {

// Where a program's builds of the media routines differ. The authoring tool
// uses the defaults; the player and the installer set theirs.
struct MediaOptions {
    // FindMediaFile shows message 41 itself when the file is on no drive
    // (the player and the installer).
    bool ReportFoundNowhere = false;
    // LoadPictureFile shows "Error 6: ..." for a picture it cannot decode
    // and returns normally (the authoring tool); otherwise it shows only
    // message 42 and leaves the other failures to its caller (the player).
    bool ReportLoadFailures = true;
    // OpenMediaPlayerFile opens at once and lets a file the media player
    // refuses go by unnoticed (the player: the play ends in Failure and the
    // element does not play); otherwise the file is probed first and the
    // player's error reaches the caller.
    bool IgnoreOpenFailures = false;
    // The marker texts for which OpenElementMedia opens nothing: stop the
    // sound (124) and the background's disappearance (123) in the authoring
    // tool; the player's are 122 and 123.
    QList<int> NoMediaMarkers{124, 123};
    // What stands between a caller's tag and message 43 in the not-found
    // message: a blank here, nothing in the player (whose message 43 begins
    // with its own punctuation).
    QString TagSeparator = QStringLiteral(" ");
    // ShowElementPicture leaves the control's own transparency off: the
    // player's layers key their pictures themselves.
    bool TransparencyByLayers = false;
    // One memory budget for every picture decoder.
    std::size_t PictureMemoryBudgetBytes = kDefaultPictureBudgetBytes;
};

// What a program hands its media routines: its file system, its drive state
// (MediaDrive is changed by the searches), its message lookup and its OK box.
struct MediaHost {
    const platform::FileSystem* fs = nullptr;
    core::DriveState* drives = nullptr;
    MessageLookup message;
    std::function<void(const QString&)> showMessage;
    MediaOptions options;
    // Closes the program's main window (the player's, after a picture found
    // nowhere); nothing when empty.
    std::function<void()> closeMainWindow;
};


// What OpenMediaPlayerFile gave: the play that the opening began, and the
// probe's answer when the file was probed.
struct MediaOpened {
    platform::MediaPlayer::PlayId play = 0;
    std::optional<platform::MediaProbe> probe;
};

// How a picture load ended.
enum class LoadResult {
    Loaded,
    Unreadable,   // a file of a known kind that cannot be read or decoded
    Unsupported,  // another extension that no reader takes (message 42)
    NotFound,     // a drive-less path that no drive holds
};

// Where ShowElementPicture takes the picture of a path from, when not from
// its file: the page's picture archive of the player. locate finds the
// entry (false: it has shown its message), load decodes it into c.
struct PictureSource {
    std::function<bool(const QString& path)> locate;
    std::function<LoadResult(PictureTarget& c, const QString& path)> load;
    // The message after the path when locate fails.
    int notFoundMessage = 44;
};

// The media routines of one program: media search over its drive state,
// picture loading into picture targets with the size outputs, the element
// picture with its markers and filters, the transparency filter with
// CurrentTransparentColour, and the opening of media files. Pixel routines
// that keep no state are free functions (pixels.h, masked_image_list.h,
// text_drawing.h).
class MediaToolbox {
public:
    explicit MediaToolbox(MediaHost host);

    const MediaHost& host() const { return host_; }
    MediaHost& host() { return host_; }
    QString msg(int n) const { return host_.message ? host_.message(n) : QString(); }

    // Outputs of the last LoadPictureFile that succeeded (the size keeps its
    // former value after a failure; the frame count returns to 1).
    int PictureWidth = 0;
    int PictureHeight = 0;
    int PictureFrameCount = 1;
    // The last media file OpenMediaPlayerFile opened has the upper-cased
    // extension ".MPEG" or ".MPG".
    bool MpegVideo = false;
    // Left by ApplyTransparencyFilter, read by the positioning editor.
    WinColour CurrentTransparentColour = kClNone;

    // The drive-less path on MediaDrive, else on CdDrive and the four known
    // drives (each becoming MediaDrive as it is tried), else on any drive
    // (SearchAllDrives). The drive where it was found stays in MediaDrive.
    bool FindMediaFile(const QString& path);
    // Every drive A to Z of a known kind; each hit sets MediaDrive, so the
    // last drive that holds the file wins.
    bool SearchAllDrives(const QString& path);

    // The picture of a full virtual path into c, by the upper-cased
    // extension: JPEG (libjpeg-turbo), BMP and ICO (Qt), WMF and EMF (our
    // metafile renderer), GIF (our decoder; an animated GIF becomes a strip
    // of its composed frames), others by Qt's registered formats. JPEG, ICO,
    // metafiles and GIFs are drawn stretched over c's client size; BMP and
    // other formats keep their natural size. Failures are shown as the
    // options say.
    LoadResult LoadPictureFile(PictureTarget& c, const platform::VPath& path);
    // The same decoding from bytes already read (a page's picture archive);
    // name gives the extension and the text of the messages.
    LoadResult LoadPictureData(PictureTarget& c, QByteArrayView bytes, const QString& name);

    // An element's picture: the marker texts 120 (colour 1), 121 (gradient),
    // 122 (black), 123 (nothing), else the drive-less path found and loaded;
    // then the filter: 201-203 switch c's transparent display on, 204-216
    // apply their effect. False when the file is on no drive (tag + " " + 43
    // + " " + path + " " + 44 has been shown). How the picture loaded goes
    // to *loaded when given: NotFound, a failed load, or Loaded (markers
    // always load).
    bool ShowElementPicture(PictureTarget& c, const QString& text, const QString& tag,
                            WinColour colour1, WinColour colour2, const QString& gradientKind,
                            const QString& filter, LoadResult* loaded = nullptr);

    // The player's element picture: the markers as above, else the picture
    // from its file (source empty) or from source. Not found: tag1 + 43 +
    // " " + path + " " + 44 (source's message instead) in the OK box, the
    // main window closed, false. A file that cannot be read: tag2 + 43 + " "
    // + the full path + " " + 45, false. TransparencyByLayers leaves c's
    // transparency off.
    bool ShowElementPicture(PictureTarget& c, const QString& text, const QString& tag1,
                            const QString& tag2, WinColour colour1, WinColour colour2,
                            const QString& gradientKind, const QString& filter,
                            const PictureSource* source = nullptr);

    // The transparency filters: c's transparent colour and display, and
    // CurrentTransparentColour (kClNone and display off for any other
    // keyword).
    void ApplyTransparencyFilter(PictureTarget& c, const QString& keyword);

    // The media player opens the file in mode, its video shown in the
    // display (none for ".WAV" and ".MID"). Unless the options ignore
    // refusals, the file is probed first (at most kMediaProbeTimeoutMs) and
    // a refusal raises platform::MediaError before anything is opened.
    MediaOpened OpenMediaPlayerFile(platform::MediaPlayer& player, const platform::VPath& path,
                                    QWidget* display, platform::MediaPlayer::OpenMode mode);
    // An element's sound or video: markers 124 and 123 open nothing (true);
    // else the file is found and opened (false with the tagged message 44
    // when it is on no drive). What the opening gave goes to opened.
    bool OpenElementMedia(const QString& text, platform::MediaPlayer& player, const QString& tag,
                          QWidget* display, platform::MediaPlayer::OpenMode mode,
                          MediaOpened* opened = nullptr);

    // The messages, as shown.
    QString NotFoundMessage(const QString& tag, const QString& path) const;
    // tag + 43 + " " + path + " " + message n.
    QString TaggedMessage(const QString& tag, const QString& path, int n) const;
    QString LoadFailureMessage(const QString& path) const;

private:
    // Draws a marker text into c; false when text is none of them.
    bool drawMarker(PictureTarget& c, const QString& text, WinColour colour1, WinColour colour2,
                    const QString& gradientKind);
    bool fileExists(const QString& drive, const QString& path) const;
    // The drive-less path found (FindMediaFile) on MediaDrive, or nothing
    // when it is on no drive: the not-found message of tag has been shown.
    std::optional<platform::VPath> findOrReport(const QString& path, const QString& tag);
    LoadResult fail(LoadResult result, const QString& name);
    // The size outputs take the picture's natural size; c shows picture.
    LoadResult loaded(PictureTarget& c, QSize natural, QImage picture);
    LoadResult loadGif(PictureTarget& c, QByteArrayView bytes, const QString& name);

    MediaHost host_;
};

}  // namespace media
