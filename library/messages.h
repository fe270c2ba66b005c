#pragma once

#include <QString>

// The library programs show fixed English texts; only the program name of
// the browser comes from the language table, for the authoring tool.
namespace library::msg {

// The line of the language table that names the browser program.
inline constexpr int kLibraryProgram = 158;

inline const QString kCaption = QStringLiteral("Content Browser");
inline const QString kLoadingCaption = QStringLiteral("Loading...");
inline const QString kInsertCdRom = QStringLiteral("Please insert the CD-ROM inside the drive!");
inline const QString kNoSpace =
    QStringLiteral("Not enough space on your disk to finish this operation");
inline const QString kInsertDisk = QStringLiteral("Please insert your disk inside the drive ");
inline const QString kCannotRead = QStringLiteral("Can not read on this drive");
inline const QString kDriveEnabled = QStringLiteral("Drive enabled");
inline const QString kNoHandOver = QStringLiteral("This file name cannot be handed over.");

}  // namespace library::msg
