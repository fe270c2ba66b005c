#include "core/drive_scan.h"

namespace core {

QString DriveTypeName(const platform::DriveTable& drives, QChar letter) {
    switch (drives.kind(letter)) {
        case platform::DriveKind::Fixed: return kFixedDriveName;
        case platform::DriveKind::Network: return kNetworkDriveName;
        case platform::DriveKind::Cdrom: return kCdromDriveName;
        case platform::DriveKind::Removable:
        case platform::DriveKind::None: break;
    }
    return kUnknownDriveName;
}

bool IsOnCdromDrive(const platform::DriveTable& drives, const QString& path) {
    return !path.isEmpty() && DriveTypeName(drives, path.front()) == kCdromDriveName;
}

DriveState ScanDrives(const platform::DriveTable& drives, const QString& appDir) {
    DriveState state;
    state.MediaDrive = appDir.left(2);
    int known = 0;
    for (char16_t c = u'A'; c <= u'Z'; ++c) {
        const QString type = DriveTypeName(drives, QChar(c));
        const QString drive = QString(QChar(c)) + u':';
        if (type == kCdromDriveName) {
            state.CdDrive = drive;
        }
        if (type != kUnknownDriveName) {
            state.KnownDrives[known++] = drive;
            if (known == 4) {
                break;
            }
        }
    }
    return state;
}

}  // namespace core
