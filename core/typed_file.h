#pragma once

#include "platform/fs.h"
#include "platform/vpath.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace core {

// A file of fixed-size records, opened the way every element, page and
// keyword file is: an existing file for reading and writing, a missing one
// created empty (the file system's record-file device). Record n lies at
// byte n × recordSize; a partial record at the end of the file is not a
// record. Every failure raises platform::FileError ("input/output
// checking"). Writes go straight to the file, so another program reading it
// (the preview player) sees them.
class RecordFile {
public:
    explicit RecordFile(int recordSize) : recordSize_(recordSize) {}
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    ~RecordFile();

    void open(const platform::FileSystem& fs, const platform::VPath& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const platform::VPath& path() const { return path_; }
    int recordSize() const { return recordSize_; }

    // Whole records in the file, record 0 included.
    int size() const;
    // The bytes of record index; raises when it lies past the end.
    QByteArray readRaw(int index) const;
    // The bytes of the whole records from index on (empty past the end).
    QByteArray readRawFrom(int index) const;
    // The bytes of at most count whole records from index on, in one read
    // (empty past the end): a long pass reads its file piece by piece.
    QByteArray readRawRange(int index, int count) const;
    // Writes record index, extending the file (a gap reads as zero bytes).
    void writeRaw(int index, const QByteArray& bytes);
    // Writes whole records from index on in one write, extending the file.
    void writeRawFrom(int index, const QByteArray& bytes);
    // Cuts the file to count records.
    void truncate(int count);

private:
    void requireOpen() const;
    // The bytes of count records from index on, which must lie in the file.
    QByteArray readRecords(int index, int count) const;

    int recordSize_;
    platform::VPath path_;
    std::unique_ptr<platform::RecordFileDevice> file_;
};

// The records in bytes, one every Rec::kSize bytes; a partial record at the
// end is not a record.
template <class Rec>
std::vector<Rec> decodeRecords(const QByteArray& bytes) {
    std::vector<Rec> out;
    const qsizetype n = bytes.size() / Rec::kSize;
    out.reserve(n);
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    for (qsizetype i = 0; i < n; ++i) {
        out.push_back(Rec::decode(data + i * Rec::kSize));
    }
    return out;
}

// The bytes of a whole record file: record 0 as zero bytes, then the records
// from index 1.
template <class Rec>
QByteArray encodeRecordFile(const std::vector<Rec>& records) {
    QByteArray bytes(static_cast<qsizetype>((records.size() + 1) * Rec::kSize), '\0');
    auto* data = reinterpret_cast<std::uint8_t*>(bytes.data());
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].encodeInto(data + (i + 1) * Rec::kSize);
    }
    return bytes;
}

// The typed view of a record file. Conventions: record 0 holds no data;
// scans run from index 1 to the end; new records go at the first end-of-file
// index at or after 1.
template <class Rec>
class TypedFile {
public:
    TypedFile() : file_(Rec::kSize) {}

    void open(const platform::FileSystem& fs, const platform::VPath& path) { file_.open(fs, path); }
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    const platform::VPath& path() const { return file_.path(); }
    int size() const { return file_.size(); }

    Rec read(int index) const {
        const QByteArray raw = file_.readRaw(index);
        return Rec::decode(reinterpret_cast<const std::uint8_t*>(raw.constData()));
    }
    void write(int index, const Rec& rec) {
        const auto bytes = rec.toBytes();
        file_.writeRaw(index, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<qsizetype>(bytes.size())));
    }
    // The index a new record goes to: the record count, at least 1.
    int appendIndex() const { return std::max(1, size()); }
    int append(const Rec& rec) {
        const int index = appendIndex();
        write(index, rec);
        return index;
    }
    void truncate(int count) { file_.truncate(count); }

    // Records 1..size-1 in file order, read in one pass.
    std::vector<Rec> readAll() const { return decodeRecords<Rec>(file_.readRawFrom(1)); }
    // Replaces the whole file by record 0 (zero bytes) and the given records
    // from index 1, written at once; with no records the file is left empty.
    void rewrite(const std::vector<Rec>& records) {
        truncate(0);
        if (!records.empty()) {
            file_.writeRawFrom(0, encodeRecordFile(records));
        }
    }

private:
    RecordFile file_;
};

// Reads every whole record of a file in one pass (record 0 included), for
// code that needs the records without keeping the file open.
template <class Rec>
std::vector<Rec> readRecordFile(const platform::FileSystem& fs, const platform::VPath& path);

// Writes record 0 as zero bytes and the records from index 1, atomically.
template <class Rec>
void writeRecordFile(const platform::FileSystem& fs, const platform::VPath& path,
                     const std::vector<Rec>& records);

template <class Rec>
std::vector<Rec> readRecordFile(const platform::FileSystem& fs, const platform::VPath& path) {
    return decodeRecords<Rec>(fs.readAll(path));
}

template <class Rec>
void writeRecordFile(const platform::FileSystem& fs, const platform::VPath& path,
                     const std::vector<Rec>& records) {
    fs.writeAllAtomic(path, encodeRecordFile(records));
}

}  // namespace core
