#pragma once

#include "platform/fs.h"
#include "platform/processes.h"
#include "platform/vpath.h"
#include "platform/xdg.h"

#include <QString>
#include <optional>

namespace platform {

// File types opened by our programs. A type is "registered" when our
// shared-mime-info package file for it exists.
class Associations {
public:
    virtual ~Associations() = default;
    // ext as the system names it: ".OVJ".
    virtual bool isRegistered(const QString& ext) const = 0;
    // Makes files with ext open with program: "<program> <file>". progId
    // names the type ("OVJ_AUTO_FILE"); description is what file managers
    // show for it (progId when empty). Raises Error when a file cannot be
    // written.
    virtual void registerAssociation(const QString& ext, const QString& progId,
                                     const VPath& program, const QString& description = {}) = 0;
};

// The associations as XDG files:
//   $XDG_DATA_HOME/mime/packages/orvalis-<ext>.xml   the MIME type
//       application/x-orvalis-<ext> with case-insensitive globs,
//   $XDG_DATA_HOME/applications/orvalis-<progid>.desktop   the program,
//   $XDG_CONFIG_HOME/mimeapps.list   the program as the type's default,
// then update-mime-database and update-desktop-database, started through
// Processes when they are on PATH (their failures are ignored). A file whose
// content would not change is not written, and the tools run only after a
// change.
class XdgAssociations final : public Associations {
public:
    // fs maps the program's virtual path; both must outlive this object.
    XdgAssociations(const FileSystem& fs, Processes& processes,
                    XdgFolders folders = XdgFolders::fromEnvironment());

    bool isRegistered(const QString& ext) const override;
    void registerAssociation(const QString& ext, const QString& progId, const VPath& program,
                             const QString& description = {}) override;

    // Where the artefacts of a type go.
    NativePath mimePackageFile(const QString& ext) const;
    NativePath desktopFile(const QString& progId) const;
    NativePath mimeAppsFile() const;
    static QString mimeType(const QString& ext);

private:
    const FileSystem& fs_;
    Processes& processes_;
    XdgFolders folders_;
};

// Programs started when the user logs in, by name. A name is matched without
// regard to letter case, as a value name of the start-up key was.
class Autostart {
public:
    virtual ~Autostart() = default;
    // Creates or overwrites the entry. Raises Error when it cannot be written.
    virtual void set(const QString& name, const VPath& program) = 0;
    // Removes the entry; nothing happens when there is none. Raises Error
    // when it exists and cannot be removed.
    virtual void remove(const QString& name) = 0;
    virtual std::optional<VPath> get(const QString& name) const = 0;
};

// XDG autostart entries: $XDG_CONFIG_HOME/autostart/orvalis-<name>.desktop
// with Exec= the program's native path, quoted as the desktop entry rules
// require.
class XdgAutostart final : public Autostart {
public:
    explicit XdgAutostart(const FileSystem& fs, XdgFolders folders = XdgFolders::fromEnvironment());

    void set(const QString& name, const VPath& program) override;
    void remove(const QString& name) override;
    std::optional<VPath> get(const QString& name) const override;

    NativePath entryFile(const QString& name) const;

private:
    const FileSystem& fs_;
    XdgFolders folders_;
};

// The folder that stands in for the Windows system folder: the player copies
// for the screen saver and the start-up, with their companions.
class SystemFolder {
public:
    // $XDG_DATA_HOME/orvalis/system.
    SystemFolder();
    // Another folder (a setting, a test).
    explicit SystemFolder(NativePath folder) : folder_(std::move(folder)) {}

    const NativePath& native() const { return folder_; }
    // Makes the folder when missing; raises Error when it cannot be made.
    void ensureExists() const;
    // The folder's virtual form ("C:\home\me\.local\share\orvalis\system"),
    // made when missing. Raises Error when it cannot be made or lies outside
    // every drive.
    VPath path(const FileSystem& fs) const;

private:
    NativePath folder_;
};

// A string value as a desktop entry holds it: backslash, newline, tab and
// carriage return escaped, a leading blank as "\s".
QString escapeDesktopString(const QString& value);
// The value of key in the [Desktop Entry] group of a desktop file's bytes,
// blanks around it trimmed; nothing when the group has no such key. The
// string escapes are left for the caller (parseDesktopExec undoes them).
std::optional<QString> desktopEntryValue(const QByteArray& bytes, const QString& key);

// One argument of a desktop entry's Exec key, quoted when it holds a
// reserved character, with '%' doubled and the string escapes applied, as
// the desktop entry rules require ("/opt/my show/runorva" ->
// "\"/opt/my show/runorva\"").
QString desktopExecArgument(const QString& argument);
// The arguments of an Exec value as written by a desktop file (escapes and
// quotes undone, field codes such as %f kept as they are).
QStringList parseDesktopExec(const QString& value);

}  // namespace platform
