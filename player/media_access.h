#pragma once

#include "media/media_toolbox.h"
#include "player/page_archive.h"

#include <QString>

namespace player {

// The player's build of the media routines: message 41 shown by the search
// itself, no load failure shown but message 42, media files opened without
// a probe (a file the media player refuses simply does not play), markers
// 122 and 123 opening no media, the tags joined to message 43 without a
// blank, and the layers doing the transparency.
media::MediaOptions PlayerMediaOptions();

// The tags the player's callers put in front of their messages, byte for
// byte: the first heads the not-found message, the second the cannot-open
// message.
namespace tags {
inline const QString kPreload1 = QStringLiteral("Position 1");
inline const QString kPreload2 = QStringLiteral("Position 2");
inline const QString kReloadFiles1 = QStringLiteral("RechMulti 1");
inline const QString kReloadFiles2 = QStringLiteral("Rechmulti 2");
inline const QString kReloadArchive1 = QStringLiteral("Rechmulti 3");
inline const QString kReloadArchive2 = QStringLiteral("Rechmulti 4");
inline const QString kVideo1 = QStringLiteral("jouvideo1");
inline const QString kVideo2 = QStringLiteral("jouvideo2");
inline const QString kMusic1 = QStringLiteral("jouson1");
inline const QString kMusic2 = QStringLiteral("jouson2");
inline const QString kCharacterSound1 = QStringLiteral("jouperso1");
inline const QString kCharacterSound2 = QStringLiteral("jouperso2");
}  // namespace tags

// A file an action or the page archive names: the path itself when the
// file exists as written, else the path less its drive on MediaDrive,
// CdDrive and the four known drives in this order, else on any drive
// (SearchAllDrives, which leaves the drive in MediaDrive). Nowhere:
// message 59 + " " + the last path tried (on the fourth known drive) in
// the OK box, and "0".
QString LocateActionFile(media::MediaToolbox& toolbox, const QString& path);

// The picture of the archive entry LocateInArchive found, decoded by the
// extension of path exactly as LoadPictureFile decodes a file; an entry
// that cannot be read counts as a picture that cannot be read.
media::LoadResult LoadPictureFromArchive(media::MediaToolbox& toolbox, PageArchive& archive,
                                         media::PictureTarget& c, const QString& path);

// ShowElementPicture's source for ShowElementPictureFromArchive: the entry
// located in the archive (not found: messages 41 and then the tagged 50).
media::PictureSource ArchivePictureSource(media::MediaToolbox& toolbox, PageArchive& archive);

// The element's picture from the page's archive, as ShowElementPicture
// from files.
bool ShowElementPictureFromArchive(media::MediaToolbox& toolbox, PageArchive& archive,
                                   media::PictureTarget& c, const QString& text,
                                   const QString& tag1, const QString& tag2,
                                   media::WinColour colour1, media::WinColour colour2,
                                   const QString& gradientKind, const QString& filter);

}  // namespace player
