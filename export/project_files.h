#pragma once

#include "core/records.h"
#include "platform/printing.h"

#include <QFont>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace media {
class MediaToolbox;
}

namespace workspace {
class WorkspaceContext;
}

namespace exporting {

// The list of the files a saved project depends on: its own files, then
// page by page the files its actions open and its media, each medium by
// its full path on the drive where it was found. "By page" lists a file as
// often as records use it, under a heading per page; "All" lists each line
// once (a hash set beside the list keeps that linear).
class ProjectInventory {
public:
    enum class Mode { ByPage, All };

    ProjectInventory(workspace::WorkspaceContext& ctx, media::MediaToolbox& media);

    // TForm28.ListeFichier and ListeFichierUtile: the lines, or none when
    // the work folder holds no page table. A medium found nowhere is told
    // (message 2, its path, message 3) and not listed.
    QStringList ListeFichier() { return fill(Mode::ByPage); }
    QStringList ListeFichierUtile() { return fill(Mode::All); }
    QStringList fill(Mode mode);

    // The inventory's media lookup: MediaDrive, then the four known drives
    // and the CD-ROM drive (a hit becomes MediaDrive), then, when asked,
    // every drive. The full path found, or nothing.
    std::optional<QString> locate(const QString& driveLessPath, bool searchAllDrives);

private:
    void add(const QString& line);

    workspace::WorkspaceContext& ctx_;
    media::MediaToolbox& media_;
    Mode mode_ = Mode::All;
    QStringList lines_;
    QSet<QString> seen_;
};

// Reopens the work folder's page table in PagesFile: an empty one sets
// CurrentPage to 0, otherwise PageIndex goes back to 0. The live pages, in
// table order; none when the table is missing.
std::vector<core::TPageRecord> ReopenPageTable(workspace::WorkspaceContext& ctx);

// Writes the lines to <AppDir>\$impr.txt (Windows-1252, CRLF); false when
// it cannot be written.
bool WriteInventoryFile(workspace::WorkspaceContext& ctx, const QStringList& lines);

// Prints the lines, one job per copy of the set-up, in the chosen font,
// under the heading caption + " :     " + comboText.
void PrintInventory(workspace::WorkspaceContext& ctx, const platform::PrintSetup& setup,
                    const QStringList& lines, const QFont& font, const QString& caption,
                    const QString& comboText);

// The folders of Copy files.
struct CopyFolders {
    QString CopyFolder;
    QString CopyImagesFolder;
    QString CopySoundsFolder;
    QString CopyVideosFolder;
    static CopyFolders of(const QString& folder, const QString& images, const QString& sounds,
                          const QString& videos);
};

// "C:\MEDIA" followed by the project's name (its file name less its last
// four characters) with a to z upper-cased.
QString DefaultCopyFolder(const QString& projectFileName);

// Copy files: every page's media (kinds 1 to 29 found on the drives) are
// copied into the folders, never replacing a file, and the work folder's
// journals and element files then point to the copies. A field is changed
// only when its target exists after the copy and fits the field; a target
// too long is told (message 2, path, message 3) and the field kept. Ends
// with the grid refilled and message 4.
void CopyProjectFiles(workspace::WorkspaceContext& ctx, media::MediaToolbox& media,
                      const CopyFolders& folders);

}  // namespace exporting
