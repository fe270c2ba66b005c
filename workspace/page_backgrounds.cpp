#include "workspace/page_backgrounds.h"

#include "core/kinds.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/fs.h"
#include "workspace/page_model.h"

namespace workspace {

namespace {

using core::TElementRecord;
namespace codec = core::recordcodec;

// The records of one file read in pieces, so a long page never sits whole
// in memory twice.
constexpr int kRecordsPerRead = 256;

// Sets the size of every background record of an element file in place;
// true when one changed.
bool resizeFile(const platform::FileSystem& fs, const platform::VPath& path, int width,
                int height) {
    if (!fs.isFile(path)) {
        return false;
    }
    core::RecordFile file(TElementRecord::kSize);
    file.open(fs, path);
    bool changed = false;
    const int size = file.size();
    for (int first = 1; first < size; first += kRecordsPerRead) {
        QByteArray bytes = file.readRawRange(first, kRecordsPerRead);
        const int count = static_cast<int>(bytes.size() / TElementRecord::kSize);
        for (int i = 0; i < count; ++i) {
            auto* record =
                reinterpret_cast<std::uint8_t*>(bytes.data()) + i * TElementRecord::kSize;
            if (codec::readInt(record + TElementRecord::kKindOffset) != core::kind::Background) {
                continue;
            }
            if (codec::readInt(record + TElementRecord::kWidthOffset) == width &&
                codec::readInt(record + TElementRecord::kHeightOffset) == height) {
                continue;
            }
            codec::writeInt(record + TElementRecord::kWidthOffset, width);
            codec::writeInt(record + TElementRecord::kHeightOffset, height);
            file.writeRaw(first + i,
                          QByteArray(reinterpret_cast<const char*>(record), TElementRecord::kSize));
            changed = true;
        }
    }
    file.close();
    return changed;
}

}  // namespace

bool ResizePageBackgrounds(WorkspaceState& state, const platform::FileSystem& fs, PageModel& page,
                           int width, int height) {
    const auto pagesPath = state.pagesPath();
    if (!fs.isFile(pagesPath)) {
        return false;
    }
    state.PagesFile.close();
    state.PagesFile.open(fs, pagesPath);
    if (state.PagesFile.size() <= 1) {
        state.CurrentPage = 0;
    }
    if (state.CurrentPage != 0) {
        state.ActFile.close();
    }
    bool changed = false;
    try {
        for (const auto& record : state.PagesFile.readAll()) {
            if (record.Title == QStringLiteral(" ")) {
                continue;
            }
            const auto journal = page.jouPath(record.PageNumber);
            if (!fs.isFile(journal)) {
                continue;
            }
            changed |= resizeFile(fs, journal, width, height);
            changed |= resizeFile(fs, page.actPath(record.PageNumber), width, height);
        }
    } catch (...) {
        if (state.CurrentPage != 0) {
            page.reopenActFile();
        }
        throw;
    }
    if (changed) {
        state.Modified = 1;
    }
    if (state.CurrentPage != 0) {
        page.reopenActFile();
    }
    return changed;
}

}  // namespace workspace
