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

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

QStringList entriesOf(const NativePath& folder) {
    return QDir(folder.str()).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
}

// One component looked up among the entries of a native folder by the
// rule of NameIndex; the exact spelling is tried without listing. The folder
// is read with readdir() alone: a listing that looked at each entry (as
// QDir's filters do) would cost a stat() per entry, and copying many files
// into one folder would grow with the square of their number.
std::optional<QString> matchEntry(const NativePath& folder, const QString& name) {
    if (QFileInfo::exists(folder.child(name).str())) {
        return name;
    }
    DIR* dir = ::opendir(QFile::encodeName(folder.str()).constData());
    if (!dir) {
        return std::nullopt;
    }
    // Simple case folding keeps the length, so most entries are passed over
    // on their size.
    const QString folded = name.toCaseFolded();
    std::optional<QString> best;
    QByteArray bestBytes;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray bytes(e->d_name);
        if (bytes == "." || bytes == "..") {
            continue;
        }
        const QString entry = QFile::decodeName(bytes);
        if (entry.size() != folded.size() || entry.toCaseFolded() != folded) {
            continue;
        }
        // Names that differ only in case: the first in byte order.
        const QByteArray utf8 = entry.toUtf8();
        if (!best || utf8 < bestBytes) {
            best = entry;
            bestBytes = utf8;
        }
    }
    ::closedir(dir);
    return best;
}

// The device and inode of an existing file, not following a final link.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> fileIdOf(const NativePath& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path.str()).constData(), &st) != 0) {
        return std::nullopt;
    }
    return FileId{st.st_dev, st.st_ino};
}

FileError writeError(const VPath& path, const QString& reason) {
    return FileError(QStringLiteral("Cannot write \"%1\": %2").arg(path.text(), reason));
}

FileError readError(const VPath& path, const QString& reason) {
    return FileError(QStringLiteral("Cannot read \"%1\": %2").arg(path.text(), reason));
}

VPath withSuffix(const VPath& path, const char* suffix) {
    return VPath(path.text() + QLatin1String(suffix));
}

bool lessName(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    if (c != 0) {
        return c < 0;
    }
    return a.toUtf8() < b.toUtf8();
}

}  // namespace

// Names -------------------------------------------------------------------

void NameIndex::add(const QString& name) {
    exact_.insert(name);
    const QString folded = name.toCaseFolded();
    auto it = folded_.find(folded);
    if (it == folded_.end()) {
        folded_.insert(folded, name);
    } else if (name.toUtf8() < it->toUtf8()) {
        *it = name;
    }
}

std::optional<QString> NameIndex::find(const QString& name) const {
    if (exact_.contains(name)) {
        return name;
    }
    const auto it = folded_.constFind(name.toCaseFolded());
    if (it == folded_.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<VPath> FolderIndex::find(const QString& name) const {
    if (auto spelling = names_.find(name)) {
        return folder_.child(*spelling);
    }
    return std::nullopt;
}

// Readers and writers ------------------------------------------------------

FileReader::FileReader(const FileSystem& fs, VPath path, std::unique_ptr<QFile> file)
    : fs_(fs), path_(std::move(path)), file_(std::move(file)), size_(file_->size()) {}

FileReader::~FileReader() = default;

qint64 FileReader::read(char* data, qint64 maxBytes) {
    const qint64 wanted = std::min(maxBytes, size_ - position_);
    if (wanted <= 0) {
        return 0;
    }
    QString reason;
    const qint64 n = fs_.readWithinBudget(*file_, data, wanted, reason);
    if (n < 0) {
        throw readError(path_, reason);
    }
    if (n == 0) {
        throw readError(path_, QStringLiteral("the file ends after %1 of its %2 bytes.")
                                   .arg(position_)
                                   .arg(size_));
    }
    position_ += n;
    return n;
}

void FileReader::readExactly(char* data, qint64 bytes) {
    if (bytes > size_ - position_) {
        throw readError(path_, QStringLiteral("the file ends after %1 bytes.").arg(size_));
    }
    while (bytes > 0) {
        const qint64 n = read(data, bytes);
        data += n;
        bytes -= n;
    }
}

void FileReader::seek(qint64 position) {
    if (position < 0 || position > size_) {
        throw readError(path_, QStringLiteral("the position %1 lies outside its %2 bytes.")
                                   .arg(position)
                                   .arg(size_));
    }
    if (!file_->seek(position)) {
        throw readError(path_, file_->errorString());
    }
    position_ = position;
}

RecordFileDevice::RecordFileDevice(const FileSystem& fs, VPath path, std::unique_ptr<QFile> file)
    : fs_(fs), path_(std::move(path)), file_(std::move(file)) {}

RecordFileDevice::~RecordFileDevice() = default;

qint64 RecordFileDevice::size() const { return file_->size(); }

QByteArray RecordFileDevice::readAt(qint64 offset, qint64 length) const {
    if (offset < 0 || length < 0 || offset + length > file_->size()) {
        throw FileError(QStringLiteral("Read beyond end of file \"%1\"").arg(path_.text()));
    }
    if (!file_->seek(offset)) {
        throw FileError(QStringLiteral("Cannot seek in \"%1\"").arg(path_.text()));
    }
    QByteArray bytes(length, Qt::Uninitialized);
    qint64 done = 0;
    while (done < length) {
        QString reason;
        const qint64 n = fs_.readWithinBudget(*file_, bytes.data() + done, length - done, reason);
        if (n <= 0) {
            throw readError(path_, n < 0 ? reason : QStringLiteral("the file became shorter."));
        }
        done += n;
    }
    return bytes;
}

void RecordFileDevice::writeAt(qint64 offset, QByteArrayView bytes) {
    if (offset < 0) {
        throw FileError(QStringLiteral("Bad record index in \"%1\"").arg(path_.text()));
    }
    if (!file_->seek(offset)) {
        throw writeError(path_, file_->errorString());
    }
    QString reason;
    if (!fs_.writeWithinBudget(*file_, bytes.data(), bytes.size(), reason)) {
        throw writeError(path_, reason);
    }
}

void RecordFileDevice::resize(qint64 length) {
    if (!file_->resize(std::max<qint64>(0, length))) {
        throw FileError(
            QStringLiteral("Cannot truncate \"%1\": %2").arg(path_.text(), file_->errorString()));
    }
}

AtomicFileWriter::AtomicFileWriter(const FileSystem& fs, VPath path,
                                   std::unique_ptr<QSaveFile> file)
    : fs_(fs), path_(std::move(path)), file_(std::move(file)) {}

AtomicFileWriter::~AtomicFileWriter() {
    if (!committed_) {
        file_->cancelWriting();
    }
}

void AtomicFileWriter::write(QByteArrayView bytes) {
    if (committed_) {
        throw writeError(path_, QStringLiteral("the file is already complete."));
    }
    QString reason;
    if (!fs_.writeWithinBudget(*file_, bytes.data(), bytes.size(), reason)) {
        file_->cancelWriting();
        throw writeError(path_, reason);
    }
}

void AtomicFileWriter::commit() {
    if (committed_) {
        return;
    }
    if (!file_->commit()) {
        throw writeError(path_, file_->errorString());
    }
    committed_ = true;
}

bool isHiddenName(const QString& name) { return name.startsWith(u'.'); }

namespace {

// Masks compiled once for a whole folder's names.
struct CompiledMasks {
    bool everything = false;
    std::vector<QRegularExpression> patterns;
};

CompiledMasks compileMasks(const QStringList& masks) {
    CompiledMasks out;
    out.everything = masks.isEmpty();
    for (const QString& mask : masks) {
        const QString m = mask.trimmed();
        if (m.isEmpty()) {
            continue;
        }
        if (m == u"*.*" || m == u"*") {
            out.everything = true;
            continue;
        }
        out.patterns.emplace_back(
            QRegularExpression::anchoredPattern(QRegularExpression::wildcardToRegularExpression(
                m, QRegularExpression::UnanchoredWildcardConversion)),
            QRegularExpression::CaseInsensitiveOption);
    }
    return out;
}

bool matchesCompiled(const QString& name, const CompiledMasks& masks) {
    if (masks.everything) {
        return true;
    }
    for (const QRegularExpression& re : masks.patterns) {
        if (re.match(name).hasMatch()) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool matchesMask(const QString& name, const QStringList& masks) {
    return matchesCompiled(name, compileMasks(masks));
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

std::optional<VPath> FileSystem::toVirtualFromCommandLine(const QString& nativePath) const {
    if (nativePath.isEmpty()) {
        return std::nullopt;
    }
    return toVirtual(NativePath(QFileInfo(nativePath).absoluteFilePath()));
}

bool FileSystem::exists(const VPath& path) const { return resolve(path).has_value(); }

bool FileSystem::isFile(const VPath& path) const {
    auto n = resolve(path);
    return n && QFileInfo(n->str()).isFile();
}

bool FileSystem::isExecutableFile(const VPath& path) const {
    auto n = resolve(path);
    if (!n) {
        return false;
    }
    const QFileInfo info(n->str());
    return info.isFile() && info.isExecutable();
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

void FileSystem::copyFile(const VPath& from, const VPath& to, bool overwrite,
                          CopyPermissions permissions) const {
    copyResolved(from, to, resolveForCreate(to), overwrite, permissions);
}

void FileSystem::copyFileInto(const VPath& from, FolderIndex& folder, const QString& name,
                              bool overwrite, CopyPermissions permissions) const {
    if (!folder.exists()) {
        throw FileError(QStringLiteral("Cannot copy into \"%1\": the folder does not exist.")
                            .arg(folder.folder().text()));
    }
    if (const auto existing = folder.find(name)) {
        copyResolved(from, *existing, folder.native_.child(existing->fileName()), overwrite,
                     permissions);
        return;
    }
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." ||
        name == u"..") {
        throw FileError(QStringLiteral("Cannot copy onto \"%1\": not a file name.").arg(name));
    }
    copyResolved(from, folder.folder().child(name), folder.native_.child(name), overwrite,
                 permissions);
    folder.names_.add(name);
}

void FileSystem::copyResolved(const VPath& from, const VPath& to, const NativePath& dst,
                              bool overwrite, CopyPermissions permissions) const {
    auto src = resolve(from);
    if (!src || !QFileInfo(src->str()).isFile()) {
        throw FileError(QStringLiteral("Cannot copy \"%1\": the file does not exist.").arg(from.text()));
    }
    if (QFileInfo::exists(dst.str())) {
        if (!overwrite) {
            throw FileError(QStringLiteral("Cannot copy onto \"%1\": the file exists.").arg(to.text()));
        }
        // The same file under another name or through a link: copying it
        // would empty it first.
        const auto a = fileIdOf(*src);
        if (a && a == fileIdOf(dst)) {
            return;
        }
        QFile::setPermissions(dst.str(), QFile::permissions(dst.str()) | QFileDevice::WriteOwner);
    }
    QFile in(src->str());
    if (!in.open(QIODevice::ReadOnly)) {
        throw readError(from, in.errorString());
    }
    // The target as resolved above: looking a missing name up again would
    // read its folder once more.
    const auto out = openAtomicWriterAt(to, dst);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (;;) {
        QString reason;
        const qint64 n = readWithinBudget(in, buffer.data(), buffer.size(), reason);
        if (n < 0) {
            throw readError(from, reason);
        }
        if (n == 0) {
            break;
        }
        out->write(QByteArrayView(buffer.constData(), n));
    }
    out->commit();
    QFileDevice::Permissions mode = QFile::permissions(src->str()) | QFileDevice::WriteOwner;
    if (permissions == CopyPermissions::MakeExecutable) {
        if (mode & QFileDevice::ReadOwner) mode |= QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (mode & QFileDevice::ReadGroup) mode |= QFileDevice::ExeGroup;
        if (mode & QFileDevice::ReadOther) mode |= QFileDevice::ExeOther;
    }
    if (!QFile::setPermissions(dst.str(), mode)) {
        throw FileError(QStringLiteral("Cannot set the permissions of \"%1\".").arg(to.text()));
    }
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
    renameNative(*src, dst, from, to);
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

namespace {

// Why a name cannot be one folder level of a stored path; empty when it can.
QString folderNameFault(const QString& name) {
    if (name.trimmed().isEmpty()) {
        return QStringLiteral("the name is empty.");
    }
    if (name == u"." || name == u"..") {
        return QStringLiteral("\"%1\" is not a folder name.").arg(name);
    }
    static const QString kRefused = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || kRefused.contains(c)) {
            return c.unicode() < 0x20
                       ? QStringLiteral("the name holds a control character.")
                       : QStringLiteral("a folder name cannot hold \"%1\".").arg(c);
        }
    }
    if (!cp1252::isRepresentable(name)) {
        return QStringLiteral("the name holds a character that stored paths cannot hold.");
    }
    return {};
}

}  // namespace

VPath FileSystem::createFolder(const VPath& parentIn, const QString& name) const {
    const VPath parent = absolute(parentIn);
    const VPath folder = parent.child(name);
    const auto fail = [&](const QString& reason) {
        return FileError(
            QStringLiteral("Cannot create the folder \"%1\": %2").arg(folder.text(), reason));
    };
    if (const QString fault = folderNameFault(name); !fault.isEmpty()) {
        throw fail(fault);
    }
    const auto nativeParent = resolve(parent);
    if (!nativeParent || !QFileInfo(nativeParent->str()).isDir()) {
        throw fail(QStringLiteral("the folder \"%1\" does not exist.").arg(parent.text()));
    }
    if (drives_->hasAliasFor(folder.text())) {
        const auto aliased = drives_->toNative(folder);
        if (exists(folder)) {
            throw fail(QStringLiteral("it already exists."));
        }
        if (!aliased || !QDir().mkpath(aliased->str())) {
            throw fail(QStringLiteral("the system refused."));
        }
        return folder;
    }
    if (matchEntry(*nativeParent, name)) {
        throw fail(QStringLiteral("it already exists."));
    }
    if (::mkdir(QFile::encodeName(nativeParent->child(name).str()).constData(), 0777) != 0) {
        const int error = errno;
        throw fail(error == EEXIST ? QStringLiteral("it already exists.") : errnoText(error));
    }
    return folder;
}

bool FileSystem::deleteFile(const VPath& path) const {
    auto n = resolve(path);
    if (!n || !QFileInfo(n->str()).isFile()) {
        return false;
    }
    return QFile::remove(n->str());
}

void FileSystem::deletePlainFilesIn(const VPath& folder, const QStringList& masks) const {
    const auto native = resolve(folder);
    if (!native) {
        return;
    }
    const QFileInfo info(native->str());
    if (info.isSymLink() || !info.isDir()) {
        return;
    }
    const QDir dir(native->str());
    const auto entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed itself; its target is never touched.
        if ((entry.isSymLink() || entry.isFile()) &&
            (masks.isEmpty() || matchesMask(entry.fileName(), masks))) {
            QFile::remove(entry.absoluteFilePath());
        }
    }
}

bool FileSystem::removeEmptyFolder(const VPath& folder) const {
    const auto native = resolve(folder);
    if (!native) {
        return false;
    }
    const QFileInfo info(native->str());
    if (info.isSymLink() || !info.isDir()) {
        return false;
    }
    return ::rmdir(QFile::encodeName(native->str()).constData()) == 0;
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
    const CompiledMasks compiled = compileMasks(masks);
    for (const QFileInfo& info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        const QString name = info.fileName();
        if (skipHidden && isHiddenName(name)) {
            continue;
        }
        if (matchesCompiled(name, compiled)) {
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

QByteArray FileSystem::readAll(const VPath& path, qint64 maxBytes) const {
    QByteArray bytes;
    readAllInto(path, bytes, maxBytes);
    return bytes;
}

void FileSystem::readAllInto(const VPath& path, QByteArray& buffer, qint64 maxBytes) const {
    const auto reader = openForReading(path);
    if (reader->size() > maxBytes) {
        throw readError(path, QStringLiteral("the file holds %1 bytes, more than the %2 it may.")
                                  .arg(reader->size())
                                  .arg(maxBytes));
    }
    buffer.resize(reader->size());
    reader->readExactly(buffer.data(), buffer.size());
}

std::unique_ptr<FileReader> FileSystem::openForReading(const VPath& path) const {
    const auto n = resolve(path);
    if (!n) {
        throw FileError(QStringLiteral("The file \"%1\" does not exist.").arg(path.text()));
    }
    auto file = std::make_unique<QFile>(n->str());
    if (QFileInfo(n->str()).isDir() || !file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        throw readError(path, QFileInfo(n->str()).isDir() ? QStringLiteral("it is a folder.")
                                                          : file->errorString());
    }
    return std::unique_ptr<FileReader>(new FileReader(*this, path, std::move(file)));
}

std::unique_ptr<RecordFileDevice> FileSystem::openRecordFile(const VPath& path) const {
    const NativePath native = resolveForCreate(path);
    auto file = std::make_unique<QFile>(native.str());
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        throw FileError(
            QStringLiteral("Cannot open \"%1\": %2").arg(path.text(), file->errorString()));
    }
    return std::unique_ptr<RecordFileDevice>(new RecordFileDevice(*this, path, std::move(file)));
}

void FileSystem::writeAllAtomic(const VPath& path, QByteArrayView bytes) const {
    const auto out = openAtomicWriter(path);
    out->write(bytes);
    out->commit();
}

std::unique_ptr<AtomicFileWriter> FileSystem::openAtomicWriter(const VPath& path) const {
    return openAtomicWriterAt(path, resolveForCreate(path));
}

std::unique_ptr<AtomicFileWriter> FileSystem::openAtomicWriterAt(const VPath& path,
                                                                 const NativePath& target) const {
    if (QFileInfo::exists(target.str())) {
        QFile::setPermissions(target.str(),
                              QFile::permissions(target.str()) | QFileDevice::WriteOwner);
    }
    auto file = std::make_unique<QSaveFile>(target.str());
    if (!file->open(QIODevice::WriteOnly)) {
        throw writeError(path, file->errorString());
    }
    return std::unique_ptr<AtomicFileWriter>(new AtomicFileWriter(*this, path, std::move(file)));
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

qint64 FileSystem::readWithinBudget(QIODevice& in, char* data, qint64 size, QString& reason) const {
    qint64 allowed = size;
    if (readBudget_) {
        allowed = std::min(size, std::max<qint64>(0, *readBudget_));
        if (allowed == 0 && size > 0) {
            reason = QStringLiteral("Input/output error");
            return -1;
        }
    }
    const qint64 n = in.read(data, allowed);
    if (n < 0) {
        reason = in.errorString();
        return -1;
    }
    if (readBudget_) {
        *readBudget_ -= n;
    }
    return n;
}

void FileSystem::renameNative(const NativePath& from, const NativePath& to, const VPath& shownFrom,
                              const VPath& shownTo) const {
    bool fail = false;
    if (failingRename_) {
        fail = *failingRename_ == 1;
        *failingRename_ -= 1;
    }
    int error = EIO;
    if (!fail) {
        if (std::rename(QFile::encodeName(from.str()).constData(),
                        QFile::encodeName(to.str()).constData()) == 0) {
            return;
        }
        error = errno;
    }
    throw FileError(QStringLiteral("Cannot rename \"%1\" to \"%2\": %3")
                        .arg(shownFrom.text(), shownTo.text(), errnoText(error)));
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
    renameNative(*src, dst, from, to);
}

// Sets of files -------------------------------------------------------------

namespace {

// An old file set aside while a set of files is replaced.
struct SetAside {
    VPath shown;
    NativePath target;
    std::optional<NativePath> backup;  // nothing: there was no old file
    bool linked = false;               // the backup is a second link to the old file
    bool committed = false;            // the new file has been renamed over the target
};

NativePath backupOf(const NativePath& target) { return NativePath(target.str() + QStringLiteral(".previous")); }

bool unlinkNative(const NativePath& path) {
    return ::unlink(QFile::encodeName(path.str()).constData()) == 0;
}

}  // namespace

void FileSystem::replaceFilesTogether(const std::vector<ReplacedFile>& files,
                                      const std::vector<VPath>& obsolete) const {
    // Every new file is written whole before any target is touched.
    std::vector<VPath> staged;
    const auto removeStaged = [&] {
        for (const auto& file : staged) {
            deleteFile(file);
        }
    };
    try {
        for (const ReplacedFile& f : files) {
            staged.push_back(withSuffix(f.target, ".saving"));
            writeAllAtomic(staged.back(), f.bytes);
        }
    } catch (...) {
        removeStaged();
        throw;
    }

    std::vector<SetAside> targets;
    std::vector<SetAside> removed;
    // The old file goes aside under its backup name: a second link when the
    // file system has links (the target is never missing), else renamed.
    const auto setAside = [this](SetAside& a, bool mayLink) {
        const NativePath backup = backupOf(a.target);
        unlinkNative(backup);  // left over by an interrupted save
        if (mayLink && hardLinks_ &&
            ::link(QFile::encodeName(a.target.str()).constData(),
                   QFile::encodeName(backup.str()).constData()) == 0) {
            a.linked = true;
        } else {
            renameNative(a.target, backup, a.shown, withSuffix(a.shown, ".previous"));
        }
        a.backup = backup;
    };
    // Back as it was; what cannot be put back is named.
    const auto restore = [this](std::vector<SetAside>& set, QStringList& problems) {
        for (auto it = set.rbegin(); it != set.rend(); ++it) {
            try {
                if (!it->backup) {
                    if (it->committed) {
                        unlinkNative(it->target);
                    }
                } else if (it->linked && !it->committed) {
                    unlinkNative(*it->backup);  // the old file never left
                } else {
                    renameNative(*it->backup, it->target, withSuffix(it->shown, ".previous"),
                                 it->shown);
                }
            } catch (const Error& e) {
                problems << e.message();
            }
        }
    };

    try {
        for (size_t i = 0; i < files.size(); ++i) {
            if (i + 1 == files.size()) {
                for (const VPath& o : obsolete) {
                    if (auto native = resolve(o); native && QFileInfo(native->str()).isFile()) {
                        removed.push_back({o, *native, {}, false, false});
                        setAside(removed.back(), false);
                    }
                }
            }
            SetAside a{files[i].target, resolveForCreate(files[i].target), {}, false, false};
            const bool existed = QFileInfo::exists(a.target.str());
            targets.push_back(a);
            if (existed) {
                setAside(targets.back(), true);
            }
            const auto stagedNative = resolve(staged[i]);
            if (!stagedNative) {
                throw FileError(QStringLiteral("The staged file \"%1\" has gone.").arg(staged[i].text()));
            }
            renameNative(*stagedNative, targets.back().target, staged[i], files[i].target);
            targets.back().committed = true;
        }
    } catch (const Error& e) {
        QStringList problems;
        restore(targets, problems);
        restore(removed, problems);
        removeStaged();
        if (problems.isEmpty()) {
            throw FileError(e.message());
        }
        throw FileError(QStringLiteral("%1\nThe old files could not all be put back: %2")
                            .arg(e.message(), problems.join(QStringLiteral("; "))));
    }
    for (const auto& set : {std::cref(targets), std::cref(removed)}) {
        for (const SetAside& a : set.get()) {
            if (a.backup) {
                unlinkNative(*a.backup);
            }
        }
    }
}

// Scratch folders -------------------------------------------------------------

FolderIndex FileSystem::indexFolder(const VPath& folder, bool mustExist) const {
    FolderIndex index;
    index.folder_ = folder;
    const auto native = resolve(folder);
    if (!native || !QFileInfo(native->str()).isDir()) {
        if (mustExist) {
            throw FileError(QStringLiteral("The folder \"%1\" does not exist.").arg(folder.text()));
        }
        return index;
    }
    index.native_ = *native;
    for (const QString& name : entriesOf(*native)) {
        index.names_.add(name);
    }
    return index;
}

void FileSystem::writeScratchFile(FolderIndex& folder, const QString& name,
                                  QByteArrayView bytes) const {
    const VPath shown = folder.folder().child(name);
    if (!folder.exists()) {
        throw writeError(shown, QStringLiteral("the folder does not exist."));
    }
    const auto existing = folder.names_.find(name);
    const NativePath native = folder.native_.child(existing ? *existing : name);
    if (existing) {
        const QFileInfo info(native.str());
        if (info.isDir() && !info.isSymLink()) {
            throw writeError(shown, QStringLiteral("a folder has that name."));
        }
        if (!unlinkNative(native)) {
            throw writeError(shown, QStringLiteral("the file there cannot be replaced."));
        }
    } else {
        folder.names_.add(name);
    }
    // Created exclusively and without following a link.
    const int fd = ::open(QFile::encodeName(native.str()).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw writeError(shown, errnoText(errno));
    }
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        throw writeError(shown, out.errorString());
    }
    QString reason;
    if (!writeWithinBudget(out, bytes.data(), bytes.size(), reason)) {
        out.close();
        throw writeError(shown, reason);
    }
    out.close();
    if (out.error() != QFileDevice::NoError) {
        throw writeError(shown, out.errorString());
    }
}

QStringList FileSystem::readTextLines(const VPath& path) const {
    return splitLines(readAll(path));
}

void FileSystem::writeTextLines(const VPath& path, const QStringList& lines) const {
    writeAllAtomic(path, joinLinesCrlf(lines));
}

}  // namespace platform
