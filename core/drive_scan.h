#pragma once

#include "platform/drives.h"

#include <QString>
#include <array>

namespace core {

// The classification texts of a drive, compared by callers.
inline const QString kFixedDriveName = QStringLiteral("Disque Dur");
inline const QString kNetworkDriveName = QStringLiteral("Lecteur réseau");
inline const QString kCdromDriveName = QStringLiteral("Lecteur CD");
inline const QString kUnknownDriveName = QStringLiteral("Inconnu");

// "Disque Dur", "Lecteur réseau", "Lecteur CD" or "Inconnu" (every other
// kind, removable drives and letters without a drive included).
QString DriveTypeName(const platform::DriveTable& drives, QChar letter);

// True when the path's first character names a CD-ROM drive: projects are
// neither opened from nor saved onto one.
bool IsOnCdromDrive(const platform::DriveTable& drives, const QString& path);

// The drives a program keeps for the media search: the drive of its own
// folder, the last CD-ROM drive the scan saw, and the first four drives of a
// known type ("X:" each, empty when not found).
struct DriveState {
    QString MediaDrive;
    QString CdDrive;
    std::array<QString, 4> KnownDrives;
};

// The drive scan of start-up: MediaDrive := the first two characters of
// appDir; then for A to Z in order, a CD-ROM drive becomes CdDrive (a later
// one replaces an earlier one) and a drive of known type fills the next empty
// KnownDrives entry; the scan stops as soon as the fourth is filled, so a
// drive after it is never seen.
DriveState ScanDrives(const platform::DriveTable& drives, const QString& appDir);

}  // namespace core
