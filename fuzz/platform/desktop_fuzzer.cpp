// Arbitrary bytes as the texts the programs read back from the desktop: a
// desktop entry (the start-up entry's Exec line) and the drive table
// (drives.conf). The bytes are also taken as one program path written into
// an Exec line and read back: it must come back as the one argument it was.
#include "platform/desktop_integration.h"
#include "platform/drives.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    if (const auto exec = platform::desktopEntryValue(bytes, QStringLiteral("Exec"))) {
        (void)platform::parseDesktopExec(*exec);
    }

    const QString argument = QString::fromUtf8(bytes);
    const QByteArray entry = "[Desktop Entry]\nExec=" +
                             platform::escapeDesktopString(platform::desktopExecArgument(argument))
                                 .toUtf8() +
                             "\n";
    const auto value = platform::desktopEntryValue(entry, QStringLiteral("Exec"));
    if (!value || platform::parseDesktopExec(*value) != QStringList{argument}) {
        __builtin_trap();
    }

    const platform::DriveTable table = platform::DriveTable::fromText(QString::fromUtf8(bytes));
    for (const auto& drive : table.drives()) {
        (void)table.split(platform::VPath(QString(drive.letter) + QStringLiteral(":\\a\\b")));
    }
    for (const auto& alias : table.aliases()) {
        (void)table.split(platform::VPath(alias.virtualFolder + QStringLiteral("\\x")));
    }
    return 0;
}
