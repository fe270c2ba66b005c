#pragma once

#include "media/media_toolbox.h"
#include "platform/fs.h"
#include "platform/vpath.h"
#include "workspace/state.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace exporting {

// What the three export windows fill and the run reads. Paths are full
// virtual paths without a trailing backslash ("D:" for a drive root).
struct ExportGlobals {
    QString ExportFolder;
    QString VideoFolder;
    QString SoundFolder;
    QString ImagesFolder;
    QString TextFolder;
    QString PresentationTitle;
    bool CancelExport = false;
};

// a + "\" + b with one backslash, whatever a ends with ("D:\" or "D:").
QString JoinPath(const QString& folder, const QString& name);
// A folder as the destination list gives it, without its trailing
// backslash: "D:\" -> "D:", "D:\pres\" -> "D:\pres".
QString WithoutTrailingSeparator(const QString& folder);
// A title or sub-folder name that stays a plain name inside the export
// folder: not "." or "..", no drive, no separator, none of * ? " < > | :,
// no control character, a Windows-1252 form. Empty is not a plain name.
bool IsPlainName(const QString& name);
// True when folder is the program folder, the work folder <AppDir>\base or
// a folder below the work folder (letter case aside).
bool IsRefusedDestination(const QString& appDir, const QString& folder);
// True when a presentation of this title in this folder would be written
// over the project's own pack, settings and keywords.
bool WouldOverwriteProject(const workspace::WorkspaceState& state, const QString& folder,
                           const QString& title);
// The folder exists or has been made with its missing parents; otherwise
// message 28 (it cannot be made) or 29 (something else is there) + " " +
// folder through showMessage, and false.
bool MakeExportFolder(const platform::FileSystem& fs, const workspace::WorkspaceState& state,
                      const QString& folder,
                      const std::function<void(const QString&)>& showMessage);

// The files the export copies, in order, with their source checks.
struct ExportSource {
    platform::VPath from;
    platform::VPath to;
    int missingMessage = 0;  // 0: optional
    bool executable = false;
};

// What the run needs from its window: the status line, the progress bar,
// the boxes, and the one place where window events may run.
class RunHost {
public:
    virtual ~RunHost() = default;
    virtual void setStatus(const QString& text) = 0;
    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    // The warning box (ShowMessageOk).
    virtual void showMessage(const QString& text) = 0;
    // The standard error box that ends the run after a failure.
    virtual void showError(const QString& text) = 0;
    // Lets pending window events run (a Cancel click arrives here).
    virtual void letEventsRun() = 0;
};

// How a run ended.
enum class RunOutcome {
    Finished,  // the presentation was written (or the run was cancelled); close with 6
    Stopped,   // a check or a step failed; the window stays open
};

// The export run of the copy window's Start: the source checks, the copies
// under the title, the unpack into <export>\base, the media gathering with
// the page picture archives, the pack, the settings, the clean-up and the
// final box. Every file is written through a temporary file renamed into
// place. The main window's page table is reopened on every way out.
class ExportRun {
public:
    ExportRun(workspace::WorkspaceState& state, platform::FileSystem& fs, ExportGlobals& globals,
              RunHost& host, media::MediaToolbox& media);

    RunOutcome run();

    // The copies of the run, in their order; the keyword file only when the
    // project has one.
    std::vector<ExportSource> sources() const;

    // Gathers the media of every live page and writes its archive. False
    // when the work folder has no page table, or after message 25.
    bool CompressImages();
    // Live pages of the work folder's page table.
    int CountLivePages() const;

private:
    QString msg(int n) const { return state_.GetLangText(n); }
    platform::VPath exportPath(const QString& name) const;
    platform::VPath baseFolder() const;
    RunOutcome runSteps();
    void reopenPageTable();
    void cleanUpBase();
    void copyChecked(const platform::VPath& from, const platform::VPath& to, bool executable);

    // One page of the gathering: rewrites its journal and writes its archive.
    void gatherPage(int pageNumber, const platform::VPath& journal);
    // The path a linked file names as stored, taken against the project
    // folder; nothing when no file is there.
    std::optional<platform::VPath> asStored(const QString& path) const;
    std::optional<platform::VPath> findMedia(const QString& driveLessPath);
    // Copies into folder (never replacing a file there) and gives the
    // drive-less path of the copy.
    QString copyIntoFolder(const platform::VPath& source, const QString& folder);
    // Sets a field to the rewritten path when it fits its capacity;
    // message 2 + path + message 3 otherwise.
    void rewriteField(QString& field, int capacity, const QString& value);
    void appendToArchive(platform::AtomicFileWriter& archive, const QString& name,
                         const platform::VPath& source);

    workspace::WorkspaceState& state_;
    platform::FileSystem& fs_;
    ExportGlobals& g_;
    RunHost& host_;
    media::MediaToolbox& media_;
    bool gatheringCancelled_ = false;
    bool pageTableReopened_ = false;
    bool baseUsed_ = false;
    QByteArray chunk_;
};

// The own kinds of files the run leaves in <export>\base.
QStringList BaseFileMasks();

}  // namespace exporting
