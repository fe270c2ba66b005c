#pragma once

#include <memory>

namespace platform {

class Associations;
class Autostart;
class Clock;
class CursorControl;
class DriveTable;
class FileSystem;
class InstanceLocks;
class LocaleInfo;
class MediaPlayerFactory;
class Processes;
class Printers;
class Prompter;
class Screen;
class Shell;
class SystemFolder;
class TrayIcon;
class WindowDirectory;

// Every service a program takes from the desktop, in one bundle that the
// program's main builds (makeSystemServices) and tests fill with fakes.
// The bundle does not own what it points at.
struct Services {
    std::shared_ptr<DriveTable> drives;
    FileSystem* fs = nullptr;
    Prompter* prompter = nullptr;
    Clock* clock = nullptr;
    Screen* screen = nullptr;
    CursorControl* cursor = nullptr;
    Processes* processes = nullptr;
    Shell* shell = nullptr;
    InstanceLocks* locks = nullptr;
    WindowDirectory* windows = nullptr;
    Associations* associations = nullptr;
    Autostart* autostart = nullptr;
    LocaleInfo* locale = nullptr;
    SystemFolder* systemFolder = nullptr;
    Printers* printers = nullptr;
    MediaPlayerFactory* mediaPlayers = nullptr;
    TrayIcon* trayIcon = nullptr;
};

}  // namespace platform
