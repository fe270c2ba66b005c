#pragma once

#include "core/copy_set.h"
#include "core/drive_scan.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "media/media_toolbox.h"
#include "platform/fs.h"
#include "platform/vpath.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class Autostart;
class Processes;
}  // namespace platform

namespace installer {

// What the installer takes from its program: files, the programs it starts,
// the start-up entries, the system folder (its virtual path) and its boxes.
struct SetupHost {
    const platform::FileSystem* fs = nullptr;
    platform::Processes* processes = nullptr;
    platform::Autostart* autostart = nullptr;
    // The system folder's virtual path; empty when it has none (on no
    // drive), systemFolderFault then saying why.
    platform::VPath systemFolder;
    QString systemFolderFault;
    std::function<void(const QString&)> plainMessage;
    // A warning box with one OK button.
    std::function<void(const QString&)> warning;
    std::function<void()> beep;
};

// What a folder copy did: the plain files directly in the folder (hidden
// files left out), each copied under its name, overwriting, and made
// writable.
struct FolderCopyResult {
    int copied = 0;
    int failed = 0;
    QString firstFailed;
};
FolderCopyResult CopyFolderFiles(const platform::FileSystem& fs, const platform::VPath& from,
                                 const platform::VPath& to);

// The install folder as typed: blanks and trailing backslashes trimmed; a
// full "X:\..." path below a drive's root, else nothing.
std::optional<QString> NormalisedInstallFolder(const QString& text);

// The installer's state for one run of its start sequence (unit setup1),
// and the steps that act on it: the copies from the medium, the installation
// on the hard disk with its relink pass, and the system copies.
class SetupSession {
public:
    explicit SetupSession(SetupHost host);

    // Steps 1, 2, 4, 6 and 8 of the start sequence, from the installer's own
    // folder: drive scan, language table ("Can not find rlang.asc." when
    // missing), setup.ini and the presentation settings. Raises FileError
    // when setup.ini or the settings cannot be read.
    void start(const platform::VPath& setupFolder);

    QString GetLangText(int n) const { return lang_.text(n); }
    const core::LangTable& langTable() const { return lang_; }
    // "Orvalis: Installing <name>."
    QString title() const;
    // "C:\PROGRAM FILES\<NAME>".
    QString proposedInstallFolder() const;

    // The answer No: the system copies that play from the medium, "Done with
    // Installation." and the medium's player started.
    void installFromMedium();

    enum class InstallOutcome {
        StayOpen,   // the dialog stays (empty or invalid folder, folder not made)
        Failed,     // the dialog closes without installing: start again
        Installed,  // the player started; the program ends
    };
    // The OK of "Install 2" with the edit's text.
    InstallOutcome install(const QString& editText);

    // The relink pass over a pack: every record whose media or action file
    // moves into the install tree gets that field rewritten in place, every
    // other field kept. Returns the number of records rewritten.
    int relinkPack(const platform::VPath& pack);

    // The screen-saver and start-up copies from a source folder, as setup.ini
    // lines 1 to 3 ask.
    void makeSystemCopies(const platform::VPath& source);

    // <folder>\<name>.exe started in folder, without arguments.
    bool startPlayer(const platform::VPath& folder);

    media::MediaToolbox& toolbox() { return *toolbox_; }

    // The state of unit setup1.
    QString SetupFolder;
    QString SetupDrive;
    core::DriveState drives;
    QString PresentationPath;
    QString PresentationFolder;
    QString Name;
    // Lines 7, 6, 8 and 9 of the settings on the medium; nothing for a line
    // that names no existing folder.
    std::optional<platform::VPath> VideoSource;
    std::optional<platform::VPath> ImagesSource;
    std::optional<platform::VPath> SoundSource;
    std::optional<platform::VPath> TextSource;
    core::SettingsLines Memo1;    // setup.ini
    core::SettingsLines Memomae;  // the presentation settings
    bool InstallChoice = false;
    QString InstallFolder;

    // Copies that failed during the current installation.
    int failedCopies = 0;
    QString firstFailedCopy;

private:
    const platform::FileSystem& fs() const { return *host_.fs; }
    void plain(const QString& text) const;
    void warn(const QString& text) const;
    std::optional<platform::VPath> sourceLine(int n) const;
    void countFailures(int failed, const QString& first);
    void copyInto(const std::optional<platform::VPath>& from, const platform::VPath& to);
    // Rewrites the fields of one record; true when one changed.
    bool relinkRecord(core::TElementRecord& rec);
    // A field's new drive-less value, or nothing (with the not-found box)
    // when it does not fit capacity.
    std::optional<QString> relinkedValue(const QString& oldValue, const QString& fullPath,
                                         const QString& subFolder, int capacity);
    void reportNotFound(const QString& path) const;
    // Whether a record's raw bytes name an action file or a media path that
    // the pass may move: the others are not decoded.
    bool mayNeedRelink(const std::uint8_t* raw, const QString& runWithFile,
                       const QString& printText) const;
    void finish();

    SetupHost host_;
    core::LangTable lang_;
    std::unique_ptr<media::MediaToolbox> toolbox_;
};

}  // namespace installer
