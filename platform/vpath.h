#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// A path as the system's own code sees and stores it: "X:\dir\FILE.EXT",
// drive-less "\dir\FILE.EXT", or relative "FILE.EXT". Records and settings
// keep these bytes, and the code does its string surgery on them (the first
// two characters are the drive, "less the last four characters" drops an
// extension). A VPath never reaches QFile, QDir or QProcess: FileSystem turns
// it into a NativePath through the drive table.
class VPath {
public:
    VPath() = default;
    explicit VPath(QString text) : text_(std::move(text)) {}

    const QString& text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

    // "X:" at the start (either letter case).
    bool hasDrive() const;
    // The upper-case drive letter, or a null QChar without one.
    QChar drive() const;
    // "X:" as written, or empty.
    QString drivePart() const;
    // Everything after "X:", or the whole text without a drive.
    QString withoutDrive() const;
    // True for "\dir\x" (drive-less, from the root of some drive).
    bool isDriveLess() const;
    bool isRelative() const;

    // The folder holding this path: the text up to its last separator, kept
    // as "X:\" for a file at the root of a drive.
    VPath parent() const;
    // The last component.
    QString fileName() const;
    // ".EXT" in upper case, or empty when the name has no dot.
    QString extensionUpper() const;
    // This path and one more component, with exactly one backslash between.
    VPath child(const QString& name) const;
    // The components after the drive, without empty ones; "\" and "/" both
    // separate.
    QStringList components() const;

    // Same path regardless of letter case and of "\" versus "/".
    bool sameAs(const VPath& other) const;

    friend bool operator==(const VPath& a, const VPath& b) { return a.text_ == b.text_; }

private:
    QString text_;
};

// A path of the Linux file system, only ever built by the platform layer.
class NativePath {
public:
    NativePath() = default;
    explicit NativePath(QString path);

    const QString& str() const { return path_; }
    bool isEmpty() const { return path_.isEmpty(); }
    NativePath child(const QString& name) const;
    NativePath parent() const;
    QString fileName() const;

    friend bool operator==(const NativePath& a, const NativePath& b) { return a.path_ == b.path_; }

private:
    QString path_;
};

// True for "\" and "/".
inline bool isSeparator(QChar c) { return c == u'\\' || c == u'/'; }

}  // namespace platform
