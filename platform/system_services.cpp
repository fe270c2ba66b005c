#include "platform/system_services.h"

#include "platform/clock.h"
#include "platform/desktop_integration.h"
#include "platform/drives.h"
#include "platform/fs.h"
#include "platform/instance_lock.h"
#include "platform/numbers.h"
#include "platform/processes.h"
#include "platform/prompter.h"
#include "platform/qt_printer.h"
#include "platform/qt_media_player.h"
#include "platform/screen.h"
#include "platform/shell.h"
#include "platform/transcript.h"
#include "platform/tray_icon.h"
#include "platform/window_directory.h"

#include <QDir>

namespace platform {

struct SystemServices::Owned {
    // A test that starts the program watches and answers it through these.
    ProgramHarness harness = harnessFromEnvironment();
    std::shared_ptr<DriveTable> drives = std::make_shared<DriveTable>(DriveTable::detect());
    FileSystem fs{drives};
    RealPrompter prompter{fs};
    TranscriptPrompter transcriptPrompter{harness.transcript.get(), std::move(harness.answers)};
    SystemClock clock{&primaryScreenRefreshRateHz};
    DesktopScreen screen;
    ApplicationCursor cursor;
    SystemProcesses processes{fs};
    DesktopShell shell{fs};
    SystemInstanceLocks locks;
    LocalWindowDirectory windows;
    XdgAssociations associations{fs, processes};
    XdgAutostart autostart{fs};
    SystemLocaleInfo locale;
    SystemFolder systemFolder;
    SystemPrinters printers{fs};
    QtMediaPlayerFactory mediaPlayers{fs};
    SystemTrayIcon trayIcon;
};

SystemServices::SystemServices() : owned_(std::make_unique<Owned>()) {
    Owned& o = *owned_;
    if (auto cwd = o.fs.toVirtual(NativePath(QDir::currentPath()))) {
        o.fs.setCurrentFolder(*cwd);
    }
    services_.drives = o.drives;
    services_.fs = &o.fs;
    services_.prompter = o.harness.active ? static_cast<Prompter*>(&o.transcriptPrompter)
                                          : static_cast<Prompter*>(&o.prompter);
    o.processes.setTranscript(o.harness.transcript.get());
    services_.clock = &o.clock;
    services_.screen = &o.screen;
    services_.cursor = &o.cursor;
    services_.processes = &o.processes;
    services_.shell = &o.shell;
    services_.locks = &o.locks;
    services_.windows = &o.windows;
    services_.associations = &o.associations;
    services_.autostart = &o.autostart;
    services_.locale = &o.locale;
    services_.systemFolder = &o.systemFolder;
    services_.printers = &o.printers;
    services_.mediaPlayers = &o.mediaPlayers;
    services_.trayIcon = &o.trayIcon;
}

SystemServices::~SystemServices() = default;

}  // namespace platform
