#include "platform/fs.h"

#include "platform/errors.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

// Case-insensitive match of one component among the entries of a native
// folder; the exact spelling wins, else the first in byte order.
std::optional<QString> matchEntry(const NativePath& folder, const QString& name) {
    if (QFileInfo::exists(folder.child(name).str())) {
        return name;
    }
    QDir dir(folder.str());
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDir::NoSort);
    std::optional<QString> best;
    for (const QString& e : entries) {
        if (e.compare(name, Qt::CaseInsensitive) == 0) {
            if (!best || e.toUtf8() < best->toUtf8()) {
                best = e;
            }
        }
    }
    return best;
}

bool lessName(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0) {
        return c < 0;
    }
    return a.toUtf8() < b.toUtf8();
}

}  // namespace

bool isHiddenName(const QString& name) { return name.startsWith(u'.'); }

bool matchesMask(const QString& name, const QStringList& masks) {
    if (masks.isEmpty()) {
        return true;
    }
    for (const QString& mask : masks) {
        const QString m = mask.trimmed();
        if (m.isEmpty()) {
            continue;
        }
        if (m == u"*.*" || m == u"*") {
            return true;
        }
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(m, QRegularExpression::UnanchoredWildcardConversion),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression anchored(QRegularExpression::anchoredPattern(re.pattern()),
                                          QRegularExpression::CaseInsensitiveOption);
        if (anchored.match(name).hasMatch()) {
            return true;
        }
    }
    return false;
}

FileSystem::FileSystem(std::shared_ptr<const DriveTable> drives)
    : drives_(std::move(drives)), current_(QStringLiteral("C:\\")) {}

VPath FileSystem::absolute(const VPath& path) const {
    if (path.hasDrive()) {
        return path;
    }
    if (path.isDriveLess()) {
        return VPath(current_.drivePart() + path.text());
    }
    return current_.child(path.text());
}

std::optional<NativePath> FileSystem::resolveAbsolute(const VPath& path) const {
    const auto split = drives_->split(path);
    if (!split) {
        return std::nullopt;
    }
    NativePath current = split->root;
    if (!QFileInfo(current.str()).isDir()) {
        return std::nullopt;
    }
    for (const QString& c : split->components) {
        auto hit = matchEntry(current, c);
        if (!hit) {
            return std::nullopt;
        }
        current = current.child(*hit);
    }
    return current;
}

std::optional<NativePath> FileSystem::resolve(const VPath& path) const {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    return resolveAbsolute(absolute(path));
}

std::optional<NativePath> FileSystem::nativeOf(const VPath& path) const {
    if (auto existing = resolve(path)) {
        return existing;
    }
    return drives_->toNative(absolute(path));
}

NativePath FileSystem::resolveForCreate(const VPath& pathIn) const {
    const VPath path = absolute(pathIn);
    if (auto existing = resolveAbsolute(path)) {
        return *existing;
    }
    const VPath parent = path.parent();
    const auto folder = resolveAbsolute(parent);
    if (!folder || !QFileInfo(folder->str()).isDir()) {
        throw FileError(QStringLiteral("The folder \"%1\" does not exist.").arg(parent.text()));
    }
    return folder->child(path.fileName());
}

std::optional<VPath> FileSystem::toVirtual(const NativePath& native) const {
    return drives_->toVirtual(native);
}

VPath FileSystem::toVirtualOrThrow(const NativePath& native) const {
    auto v = toVirtual(native);
    if (!v) {
        throw FileError(
            QStringLiteral("\"%1\" lies on no drive of the drive table.").arg(native.str()));
    }
    return *v;
}

bool FileSystem::exists(const VPath& path) const { return resolve(path).has_value(); }

bool FileSystem::isFile(const VPath& path) const {
    auto n = resolve(path);
    return n && QFileInfo(n->str()).isFile();
}

bool FileSystem::isDir(const VPath& path) const {
    auto n = resolve(path);
    return n && QFileInfo(n->str()).isDir();
}

qint64 FileSystem::fileSize(const VPath& path) const {
    auto n = resolve(path);
    if (!n) {
        return -1;
    }
    QFileInfo info(n->str());
    return info.isFile() ? info.size() : -1;
}

void FileSystem::copyFile(const VPath& from, const VPath& to, bool overwrite) const {
    auto src = resolve(from);
    if (!src || !QFileInfo(src->str()).isFile()) {
        throw FileError(QStringLiteral("Cannot copy \"%1\": the file does not exist.").arg(from.text()));
    }
    const NativePath dst = resolveForCreate(to);
    if (QFileInfo::exists(dst.str())) {
        if (!overwrite) {
            throw FileError(QStringLiteral("Cannot copy onto \"%1\": the file exists.").arg(to.text()));
        }
        if (src->str() == dst.str()) {
            return;
        }
        QFile::setPermissions(dst.str(), QFile::permissions(dst.str()) | QFileDevice::WriteOwner);
    }
    // Through a temporary file, so that a failed copy leaves the old target.
    QFile in(src->str());
    if (!in.open(QIODevice::ReadOnly)) {
        throw FileError(QStringLiteral("Cannot read \"%1\": %2").arg(from.text(), in.errorString()));
    }
    QSaveFile out(dst.str());
    if (!out.open(QIODevice::WriteOnly)) {
        throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(to.text(), out.errorString()));
    }
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            throw FileError(QStringLiteral("Cannot read \"%1\": %2").arg(from.text(), in.errorString()));
        }
        if (n == 0) {
            break;
        }
        QString reason;
        if (!writeWithinBudget(out, buffer, n, reason)) {
            out.cancelWriting();
            throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(to.text(), reason));
        }
    }
    if (!out.commit()) {
        throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(to.text(), out.errorString()));
    }
    // Keep the source's permissions (a copied program stays executable).
    QFile::setPermissions(dst.str(), QFile::permissions(src->str()) | QFileDevice::WriteOwner);
}

void FileSystem::moveFile(const VPath& from, const VPath& to) const {
    auto src = resolve(from);
    if (!src) {
        throw FileError(QStringLiteral("Cannot rename \"%1\": the file does not exist.").arg(from.text()));
    }
    const NativePath dst = resolveForCreate(to);
    if (QFileInfo::exists(dst.str()) && dst.str() != src->str()) {
        throw FileError(QStringLiteral("Cannot rename \"%1\" to \"%2\": the target exists.")
                            .arg(from.text(), to.text()));
    }
    if (!QFile::rename(src->str(), dst.str())) {
        throw FileError(QStringLiteral("Cannot rename \"%1\" to \"%2\".").arg(from.text(), to.text()));
    }
}

void FileSystem::makePath(const VPath& folderIn) const {
    const VPath folder = absolute(folderIn);
    const auto split = drives_->split(folder);
    if (!split) {
        throw FileError(QStringLiteral("Cannot create \"%1\": unknown drive.").arg(folder.text()));
    }
    NativePath current = split->root;
    if (!QFileInfo(current.str()).isDir() && !QDir().mkpath(current.str())) {
        throw FileError(QStringLiteral("Cannot create \"%1\".").arg(folder.text()));
    }
    for (const QString& c : split->components) {
        auto hit = matchEntry(current, c);
        const NativePath next = current.child(hit ? *hit : c);
        if (!QFileInfo(next.str()).isDir()) {
            if (QFileInfo::exists(next.str()) || !QDir().mkdir(next.str())) {
                throw FileError(QStringLiteral("Cannot create the folder \"%1\".").arg(folder.text()));
            }
        }
        current = next;
    }
}

bool FileSystem::deleteFile(const VPath& path) const {
    auto n = resolve(path);
    if (!n || !QFileInfo(n->str()).isFile()) {
        return false;
    }
    return QFile::remove(n->str());
}

void FileSystem::clearReadOnly(const VPath& path) const {
    if (auto n = resolve(path)) {
        QFile::setPermissions(n->str(), QFile::permissions(n->str()) | QFileDevice::WriteOwner);
    }
}

QStringList FileSystem::listFiles(const VPath& folder, const QStringList& masks,
                                  bool skipHidden) const {
    auto n = resolve(folder);
    if (!n) {
        return {};
    }
    QDir dir(n->str());
    QStringList names;
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        const QString name = info.fileName();
        if (skipHidden && isHiddenName(name)) {
            continue;
        }
        if (matchesMask(name, masks)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end(), lessName);
    return names;
}

QStringList FileSystem::listFolders(const VPath& folder) const {
    auto n = resolve(folder);
    if (!n) {
        return {};
    }
    QStringList names =
        QDir(n->str()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), lessName);
    return names;
}

QByteArray FileSystem::readAll(const VPath& path) const {
    auto n = resolve(path);
    if (!n) {
        throw FileError(QStringLiteral("The file \"%1\" does not exist.").arg(path.text()));
    }
    QFile f(n->str());
    if (!f.open(QIODevice::ReadOnly)) {
        throw FileError(QStringLiteral("Cannot read \"%1\": %2").arg(path.text(), f.errorString()));
    }
    return f.readAll();
}

void FileSystem::writeAllAtomic(const VPath& path, const QByteArray& bytes) const {
    const NativePath target = resolveForCreate(path);
    if (QFileInfo::exists(target.str())) {
        QFile::setPermissions(target.str(),
                              QFile::permissions(target.str()) | QFileDevice::WriteOwner);
    }
    QSaveFile out(target.str());
    QString reason;
    if (!out.open(QIODevice::WriteOnly)) {
        throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(path.text(), out.errorString()));
    }
    if (!writeWithinBudget(out, bytes.constData(), bytes.size(), reason)) {
        out.cancelWriting();
        throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(path.text(), reason));
    }
    if (!out.commit()) {
        throw FileError(QStringLiteral("Cannot write \"%1\": %2").arg(path.text(), out.errorString()));
    }
}

bool FileSystem::writeWithinBudget(QIODevice& out, const char* data, qint64 size,
                                   QString& reason) const {
    qint64 allowed = size;
    if (writeBudget_) {
        allowed = std::min(size, std::max<qint64>(0, *writeBudget_));
        *writeBudget_ -= allowed;
    }
    if (allowed > 0 && out.write(data, allowed) != allowed) {
        reason = out.errorString();
        return false;
    }
    if (allowed < size) {
        reason = QStringLiteral("No space left on device");
        return false;
    }
    return true;
}

void FileSystem::replaceFile(const VPath& from, const VPath& to) const {
    const auto src = resolve(from);
    if (!src || !QFileInfo(src->str()).isFile()) {
        throw FileError(QStringLiteral("Cannot rename \"%1\": the file does not exist.").arg(from.text()));
    }
    const NativePath dst = resolveForCreate(to);
    if (QFileInfo(dst.str()).isDir()) {
        throw FileError(QStringLiteral("Cannot replace \"%1\": it is a folder.").arg(to.text()));
    }
    if (std::rename(QFile::encodeName(src->str()).constData(),
                    QFile::encodeName(dst.str()).constData()) != 0) {
        const int error = errno;
        throw FileError(QStringLiteral("Cannot rename \"%1\" to \"%2\": %3")
                            .arg(from.text(), to.text(), errnoText(error)));
    }
}

QStringList FileSystem::readTextLines(const VPath& path) const {
    return splitLines(readAll(path));
}

void FileSystem::writeTextLines(const VPath& path, const QStringList& lines) const {
    writeAllAtomic(path, joinLinesCrlf(lines));
}

}  // namespace platform
