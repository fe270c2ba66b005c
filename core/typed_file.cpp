#include "core/typed_file.h"

#include "platform/errors.h"

#include <QFileInfo>

namespace core {

RecordFile::~RecordFile() { close(); }

void RecordFile::open(const platform::FileSystem& fs, const platform::VPath& path) {
    close();
    const platform::NativePath native = fs.resolveForCreate(path);
    auto file = std::make_unique<QFile>(native.str());
    if (!file->open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        throw platform::FileError(
            QStringLiteral("Cannot open \"%1\": %2").arg(path.text(), file->errorString()));
    }
    path_ = path;
    native_ = native;
    file_ = std::move(file);
}

void RecordFile::close() {
    if (file_) {
        file_->close();
        file_.reset();
    }
}

void RecordFile::requireOpen() const {
    if (!file_) {
        throw platform::FileError(QStringLiteral("File not open"));
    }
}

int RecordFile::size() const {
    requireOpen();
    return static_cast<int>(file_->size() / recordSize_);
}

QByteArray RecordFile::readRaw(int index) const {
    requireOpen();
    if (index < 0 || index >= size()) {
        throw platform::FileError(
            QStringLiteral("Read beyond end of file \"%1\" (record %2)").arg(path_.text()).arg(index));
    }
    return readRecords(index, 1);
}

QByteArray RecordFile::readRawFrom(int index) const {
    requireOpen();
    const int first = std::max(0, index);
    const int count = size() - first;
    return count > 0 ? readRecords(first, count) : QByteArray();
}

QByteArray RecordFile::readRecords(int index, int count) const {
    if (!file_->seek(qint64(index) * recordSize_)) {
        throw platform::FileError(QStringLiteral("Cannot seek in \"%1\"").arg(path_.text()));
    }
    const qint64 wanted = qint64(count) * recordSize_;
    QByteArray bytes = file_->read(wanted);
    if (bytes.size() != wanted) {
        throw platform::FileError(
            QStringLiteral("Cannot read \"%1\": %2").arg(path_.text(), file_->errorString()));
    }
    return bytes;
}

void RecordFile::writeRaw(int index, const QByteArray& bytes) {
    Q_ASSERT(bytes.size() == recordSize_);
    writeRawFrom(index, bytes);
}

void RecordFile::writeRawFrom(int index, const QByteArray& bytes) {
    requireOpen();
    Q_ASSERT(bytes.size() % recordSize_ == 0);
    if (index < 0) {
        throw platform::FileError(QStringLiteral("Bad record index in \"%1\"").arg(path_.text()));
    }
    if (!file_->seek(qint64(index) * recordSize_) || file_->write(bytes) != bytes.size()) {
        throw platform::FileError(
            QStringLiteral("Cannot write \"%1\": %2").arg(path_.text(), file_->errorString()));
    }
}

void RecordFile::truncate(int count) {
    requireOpen();
    if (!file_->resize(qint64(std::max(0, count)) * recordSize_)) {
        throw platform::FileError(
            QStringLiteral("Cannot truncate \"%1\": %2").arg(path_.text(), file_->errorString()));
    }
}

}  // namespace core
