#pragma once

#include <QString>

namespace workspace {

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
};

// Installs nothing: what the tool uses until the system copies are built.
class NoSystemCopies final : public SystemCopies {
public:
    bool screenSaverCopyExists(const QString&) const override { return false; }
    void makeScreenSaverCopies(const QString&) override {}
    bool startupCopyExists(const QString&) const override { return false; }
    void makeStartupCopies(const QString&) override {}
    void writeStartupValue(const QString&) override {}
};

}  // namespace workspace
