#pragma once

#include <QString>

namespace platform {
class Autostart;
class FileSystem;
class SystemFolder;
}  // namespace platform

namespace workspace {

struct WorkspaceState;

// The player copies a saved project may install in the system folder: the
// screen saver <name>.scr and the start-up copy <name>.exe, each with the
// language table, resources and settings beside it, and the start-up value
// that starts the latter. name is the project's file name less its last
// four characters.
class SystemCopies {
public:
    virtual ~SystemCopies() = default;

    virtual bool screenSaverCopyExists(const QString& name) const = 0;
    virtual void makeScreenSaverCopies(const QString& name) = 0;
    virtual bool startupCopyExists(const QString& name) const = 0;
    virtual void makeStartupCopies(const QString& name) = 0;
    virtual void writeStartupValue(const QString& name) = 0;

    // Each removes its file when it is there; a file that stays raises.
    virtual void removeScreenSaverCopy(const QString& name) = 0;
    virtual void removeStartupCopy(const QString& name) = 0;
    // The resources <name>.res and the settings <name>.ini both sets use.
    virtual void removeResources(const QString& name) = 0;
    virtual bool settingsCopyExists(const QString& name) const = 0;
    virtual void removeSettingsCopy(const QString& name) = 0;
    virtual void removeStartupValue(const QString& name) = 0;
};

// Installs nothing.
class NoSystemCopies final : public SystemCopies {
public:
    bool screenSaverCopyExists(const QString&) const override { return false; }
    void makeScreenSaverCopies(const QString&) override {}
    bool startupCopyExists(const QString&) const override { return false; }
    void makeStartupCopies(const QString&) override {}
    void writeStartupValue(const QString&) override {}
    void removeScreenSaverCopy(const QString&) override {}
    void removeStartupCopy(const QString&) override {}
    void removeResources(const QString&) override {}
    bool settingsCopyExists(const QString&) const override { return false; }
    void removeSettingsCopy(const QString&) override {}
    void removeStartupValue(const QString&) override {}
};

// The copies in the platform's system folder (in the user's data folder):
// our player runorva from the program folder, rlang.asc and runorva.res
// beside it, the project's <name>.ini beside its .OVJ written over with
// the project settings; the start-up value is the user's autostart entry
// <name> whose Exec is the start-up copy. A missing runorva, a copy or a
// removal that fails raises platform::Error; the other missing sources
// are skipped.
class SystemFolderCopies final : public SystemCopies {
public:
    // folder and autostart may be null (services without them): then
    // nothing is made or removed and no copy is there, as NoSystemCopies.
    SystemFolderCopies(const WorkspaceState& state, const platform::FileSystem& fs,
                       const platform::SystemFolder* folder, platform::Autostart* autostart)
        : state_(state), fs_(fs), folder_(folder), autostart_(autostart) {}

    bool screenSaverCopyExists(const QString& name) const override;
    void makeScreenSaverCopies(const QString& name) override;
    bool startupCopyExists(const QString& name) const override;
    void makeStartupCopies(const QString& name) override;
    void writeStartupValue(const QString& name) override;
    void removeScreenSaverCopy(const QString& name) override;
    void removeStartupCopy(const QString& name) override;
    void removeResources(const QString& name) override;
    bool settingsCopyExists(const QString& name) const override;
    void removeSettingsCopy(const QString& name) override;
    void removeStartupValue(const QString& name) override;

private:
    bool exists(const QString& file) const;
    void make(const QString& name, const QString& extension);
    void remove(const QString& file);

    const WorkspaceState& state_;
    const platform::FileSystem& fs_;
    const platform::SystemFolder* folder_;
    platform::Autostart* autostart_;
};

}  // namespace workspace
