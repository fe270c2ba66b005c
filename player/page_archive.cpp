#include "player/page_archive.h"

#include "core/page_archive.h"
#include "media/media_messages.h"
#include "platform/errors.h"
#include "platform/text.h"

#include <array>

namespace player {

PageArchive::PageArchive(ArchiveEnvironment env) : env_(std::move(env)) {}

PageArchive::~PageArchive() = default;

void PageArchive::trace(const QString& line) const {
    if (env_.trace) {
        env_.trace(line);
    }
}

bool PageArchive::OpenPageArchive(int page) {
    Close();
    const QString wanted = ArchiveFolder + u'\\' + QString::number(page) + QStringLiteral(".CDS");
    const QString found = env_.locate ? env_.locate(wanted) : QStringLiteral("0");
    if (found == QStringLiteral("0")) {
        trace(QStringLiteral("archive missing %1").arg(wanted));
        return false;
    }
    // The "archive only" attribute the archive would get is of no use to a
    // reader: the file is opened read-only and its attributes are left as
    // they are, so an archive on a CD-ROM opens all the same.
    return openFile(platform::VPath(found));
}

bool PageArchive::openFile(const platform::VPath& path) {
    Close();
    if (!env_.fs) {
        return false;
    }
    try {
        reader_ = env_.fs->openForReading(path);
    } catch (const platform::FileError& e) {
        trace(QStringLiteral("archive cannot be opened %1: %2").arg(path.text(), QString::fromUtf8(e.what())));
        return false;
    }
    limit_ = reader_->size();
    next_ = 0;
    trace(QStringLiteral("archive open %1 (%2 bytes)").arg(path.text()).arg(limit_));
    return true;
}

void PageArchive::Close() {
    if (reader_) {
        trace(QStringLiteral("archive close"));
    }
    reader_.reset();
    limit_ = 0;
    next_ = 0;
    entryStart_.reset();
}

void PageArchive::seekTo(qint64 position) {
    if (reader_->position() != position) {
        reader_->seek(position);
        trace(QStringLiteral("archive seek %1").arg(position));
    }
}

void PageArchive::endAt(qint64 position) {
    if (position < limit_) {
        trace(QStringLiteral("archive ends at %1 (damaged entry)").arg(position));
        limit_ = position;
    }
}

bool PageArchive::LocateInArchive(const QString& path) {
    entryStart_.reset();
    const std::optional<QByteArray> name = platform::cp1252::encode(path);
    bool rewound = false;
    bool found = false;
    if (reader_) {
        qint64 position = std::min(next_, limit_);
        try {
            std::array<char, core::kArchiveHeaderBytes> header{};
            // Every entry takes at least its header, so each step advances
            // until the end, and the end is passed at most twice.
            for (;;) {
                if (position + core::kArchiveHeaderBytes > limit_) {
                    endAt(position);
                    if (rewound) {
                        break;
                    }
                    rewound = true;
                    position = 0;
                    continue;
                }
                seekTo(position);
                reader_->readExactly(header.data(), core::kArchiveHeaderBytes);
                trace(QStringLiteral("archive read header at %1").arg(position));
                const qint64 dataStart = position + core::kArchiveHeaderBytes;
                const QByteArrayView field(header.data(), core::kArchiveNameBytes);
                const std::optional<qint64> size = core::ParseArchiveSize(
                    QByteArrayView(header.data() + core::kArchiveNameBytes,
                                   core::kArchiveSizeBytes),
                    limit_ - dataStart);
                if (!size) {
                    endAt(position);
                    continue;  // at the end now: wraps or stops
                }
                if (name && core::ArchiveEntryName(field) == QByteArrayView(*name)) {
                    entryStart_ = position;
                    entryDataStart_ = dataStart;
                    entrySize_ = *size;
                    next_ = dataStart + *size;
                    found = true;
                    break;
                }
                position = dataStart + *size;
            }
        } catch (const platform::FileError& e) {
            trace(QStringLiteral("archive read failed: %1").arg(QString::fromUtf8(e.what())));
            endAt(position);
        }
    }
    if (!found && env_.showMessage) {
        env_.showMessage(msg(media::msg::kFoundNowhere));
    }
    return found;
}

std::optional<QByteArray> PageArchive::ReadEntryData(qint64 maxBytes) {
    if (!reader_ || !entryStart_) {
        return std::nullopt;
    }
    const qint64 start = *entryStart_;
    entryStart_.reset();
    try {
        if (entrySize_ > maxBytes) {
            trace(QStringLiteral("archive entry at %1 too large (%2 bytes)").arg(start).arg(entrySize_));
            return std::nullopt;
        }
        seekTo(entryDataStart_);
        QByteArray data(static_cast<qsizetype>(entrySize_), Qt::Uninitialized);
        reader_->readExactly(data.data(), entrySize_);
        trace(QStringLiteral("archive read %1 bytes at %2").arg(entrySize_).arg(entryDataStart_));
        return data;
    } catch (const platform::FileError& e) {
        trace(QStringLiteral("archive read failed: %1").arg(QString::fromUtf8(e.what())));
        endAt(start);
        return std::nullopt;
    }
}

}  // namespace player
