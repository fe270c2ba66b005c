#pragma once

#include "platform/vpath.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class DriveTable;
class FileSystem;
}

// The media library browser's rules without widgets: which files it lists,
// how a picture fits a thumbnail box, what each kind of file looks like,
// and the line it hands back to the authoring tool.
namespace library {

// The files the browser lists.
QStringList MediaMasks();

// The thumbnail box as it is built: a side of 0 counts as 1.
QSize ThumbnailBox(int width, int height);

// The size a picture of natural size takes in a box: its own when it fits
// (nothing is enlarged), else the long side at the box's and the other by
// the ratio, shrunk by compounding steps of 99 %, 98 %, ... until it fits;
// its natural size when even the 5 % step does not fit. Nearest integers
// take halves to the even neighbour.
QSize FitThumbnail(QSize natural, QSize box);

// Where a fitted picture lies in its box, centred.
QRect ThumbnailRect(QSize box, QSize fitted);

// What DrawMediaFile made of one file.
struct MediaPicture {
    enum class Status {
        Ok,       // picture holds it
        Nothing,  // a kind the browser does not draw
        Failed,   // the file could not be read or decoded
        Missing,  // the stand-in "video.bmp" or "son.bmp" is missing
    };
    Status status = Status::Nothing;
    QImage picture;   // decoded, possibly smaller than natural (scaled JPEG)
    QSize natural;    // the file's natural size when status is Ok
};

// The kind of file by its upper-cased extension.
bool IsVideoExtension(const QString& upperExtension);
bool IsSoundExtension(const QString& upperExtension);

// Reads a file for its thumbnail: its natural size and a picture of it at
// least as large as what it fits to in box (a JPEG is decoded straight at
// the smallest scale not below it). Videos and sounds show the program
// folder's "video.bmp" and "son.bmp".
MediaPicture DrawMediaFile(const platform::FileSystem& fs, const platform::VPath& file,
                           const platform::VPath& programFolder, QSize box);

// A drive can be read now; a lower-case letter counts as its upper case.
// Raises std::invalid_argument ("Drive enabled") for a character that is no
// drive letter.
bool DriveReady(const platform::DriveTable& drives, QChar letter);

// The full path handed over for a file of a folder: one backslash between
// them, also at a drive root ("E:\A.JPG").
QString HandOverPath(const platform::VPath& folder, const QString& name);

// The hand-over file's bytes: the line in Windows-1252 ended by CR LF, or
// nothing when the text has no Windows-1252 form.
std::optional<QByteArray> HandOverBytes(const QString& line);

}  // namespace library
