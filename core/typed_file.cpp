#include "core/typed_file.h"

#include "platform/errors.h"

namespace core {

RecordFile::~RecordFile() { close(); }

void RecordFile::open(const platform::FileSystem& fs, const platform::VPath& path) {
    close();
    file_ = fs.openRecordFile(path);
    path_ = path;
}

void RecordFile::close() { file_.reset(); }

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

QByteArray RecordFile::readRawRange(int index, int count) const {
    requireOpen();
    const int first = std::max(0, index);
    const int n = std::min(count, size() - first);
    return n > 0 ? readRecords(first, n) : QByteArray();
}

QByteArray RecordFile::readRecords(int index, int count) const {
    return file_->readAt(qint64(index) * recordSize_, qint64(count) * recordSize_);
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
    file_->writeAt(qint64(index) * recordSize_, bytes);
}

void RecordFile::truncate(int count) {
    requireOpen();
    file_->resize(qint64(std::max(0, count)) * recordSize_);
}

}  // namespace core
