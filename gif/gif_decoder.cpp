#include "gif/gif_decoder.h"

#include "platform/text.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace gif {

QString failureText(GifFailure failure) {
    switch (failure) {
        case GifFailure::None:
            return {};
        case GifFailure::FileNotFound:
            return QStringLiteral("File not found");
        case GifFailure::Unreadable:
            return QStringLiteral("The file cannot be read");
        case GifFailure::NoData:
            return QStringLiteral("No data");
        case GifFailure::NotAGif:
            return QStringLiteral("Not a GIF file, or its header is truncated");
        case GifFailure::EmptyImage:
            return QStringLiteral("The GIF file holds an empty image");
        case GifFailure::TooLarge:
            return QStringLiteral("The GIF image is too large to load");
        case GifFailure::Cancelled:
            return QStringLiteral("Loading was cancelled");
    }
    return {};
}

std::size_t composedBytes(int logicalWidth, int logicalHeight, bool withMask) {
    const std::size_t image = std::size_t(logicalWidth) * std::size_t(logicalHeight) * 4;
    return image + (withMask ? MaskBitmap::bytesFor(logicalWidth, logicalHeight) : 0);
}

std::size_t frameBytes(int width, int height, bool transparent, int disposal) {
    std::size_t n = IndexedBitmap::bytesFor(width, height);
    if (transparent) {
        n += MaskBitmap::bytesFor(width, height);
    }
    if (disposal == 3) {
        n += std::size_t(width) * std::size_t(height) * 4 + MaskBitmap::bytesFor(width, height);
    }
    return n;
}

namespace {

// A bounds-checked cursor over the file's bytes.
struct Reader {
    const std::uint8_t* p;
    std::size_t size;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= size; }
    std::size_t remaining() const { return pos < size ? size - pos : 0; }
    // The next byte, or -1 at the end.
    int u8() { return pos < size ? p[pos++] : -1; }
    bool read(void* out, std::size_t n) {
        if (remaining() < n) {
            pos = size;
            return false;
        }
        std::memcpy(out, p + pos, n);
        pos += n;
        return true;
    }
    // Skips n bytes; false (and at the end) when fewer remain.
    bool skip(std::size_t n) {
        if (remaining() < n) {
            pos = size;
            return false;
        }
        pos += n;
        return true;
    }
    // Skips data sub-blocks up to and including the zero-length one; false
    // when the data end first.
    bool skipSubBlocks() {
        for (;;) {
            const int n = u8();
            if (n < 0) {
                return false;
            }
            if (n == 0) {
                return true;
            }
            if (!skip(std::size_t(n))) {
                return false;
            }
        }
    }
};

std::uint16_t le16(const std::uint8_t* b) {
    return std::uint16_t(b[0] | (b[1] << 8));
}

// The graphic control extension waiting for the next image.
struct PendingControl {
    std::uint8_t packed = 0;
    std::uint16_t delay = 0;
    std::uint8_t transparentIndex = 0;
};

// Appends the data sub-blocks that follow to out, up to the zero-length one
// or the end of the data.
void appendSubBlocks(Reader& r, std::vector<std::uint8_t>& out) {
    for (;;) {
        const int n = r.u8();
        if (n <= 0) {
            return;
        }
        const std::size_t avail = std::min<std::size_t>(std::size_t(n), r.remaining());
        out.insert(out.end(), r.p + r.pos, r.p + r.pos + avail);
        r.pos += avail;
        if (avail < std::size_t(n)) {
            return;
        }
    }
}

// The rows of a frame in the order they are filled: top to bottom, or the
// four passes of an interlaced image (0, 8, 16, ...; 4, 12, ...; 2, 6, ...;
// 1, 3, ...), passes that start past the last row skipped.
class RowOrder {
public:
    RowOrder(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
    int row() const { return y_; }
    bool done() const { return done_; }
    void next() {
        if (!interlaced_) {
            if (++y_ >= height_) {
                done_ = true;
            }
            return;
        }
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        y_ += kStep[pass_];
        while (y_ >= height_) {
            if (++pass_ >= 4) {
                done_ = true;
                return;
            }
            y_ = kStart[pass_];
        }
    }

private:
    int height_;
    bool interlaced_;
    int pass_ = 0;
    int y_ = 0;
    bool done_ = false;
};

// The code table: each string is a run of pixels already output, so it is
// kept as its position in the output and its length.
struct LzwTables {
    std::uint32_t pos[4096];
    std::uint16_t length[4096];
};

// Decodes the LZW codes of one image into a linear buffer of its pixels in
// the order they are filled (rows of the first pass first when interlaced).
class LzwDecoder {
public:
    explicit LzwDecoder(LzwTables& t) : t_(t) {}

    // Reports progress each time `every` more pixels are filled; false from
    // onFilled cancels.
    std::function<bool()> onFilled;
    std::size_t every = 0;
    bool cancelled = false;

    // out holds total pixels and 16 bytes of slack. Returns the number of
    // pixels filled.
    std::size_t decode(const std::uint8_t* data, std::size_t size, int minCodeSize, int colours,
                       std::uint8_t* out, std::size_t total) {
        const int clear = 1 << minCodeSize;
        const int endCode = clear + 1;
        const int firstFree = clear + 2;
        const int initialWidth = minCodeSize + 1;
        const bool checkLiterals = minCodeSize > 8;
        int freeCode = firstFree;
        int width = initialWidth;
        int limit = clear * 2;
        bool havePrev = false;
        std::size_t prevPos = 0;
        std::size_t prevLen = 0;
        std::size_t cur = 0;
        std::size_t nextReport = every > 0 && onFilled ? every : SIZE_MAX;

        std::uint64_t buf = 0;
        int bits = 0;
        std::size_t pos = 0;

        while (cur < total) {
            if (bits < width) {
                if (pos + 8 <= size) {
                    std::uint64_t w;
                    std::memcpy(&w, data + pos, 8);
                    buf |= qFromLittleEndian(w) << bits;
                    const int take = (63 - bits) >> 3;
                    pos += std::size_t(take);
                    bits += take * 8;
                } else {
                    while (bits <= 56 && pos < size) {
                        buf |= std::uint64_t(data[pos++]) << bits;
                        bits += 8;
                    }
                    if (bits < width) {
                        break;  // the data end
                    }
                }
            }
            const int code = int(buf & ((1u << width) - 1));
            buf >>= width;
            bits -= width;

            if (code == clear) {
                freeCode = firstFree;
                width = initialWidth;
                limit = clear * 2;
                havePrev = false;
                continue;
            }
            if (code == endCode) {
                break;
            }
            std::size_t len;
            if (code < clear) {
                // A literal colour index.
                if (checkLiterals && code >= colours) {
                    break;  // corrupt
                }
                out[cur] = std::uint8_t(code);
                len = 1;
            } else if (!havePrev) {
                // The first code of the data or after a clear must be a
                // literal colour index.
                break;  // corrupt
            } else if (code < freeCode) {
                len = t_.length[code];
                const std::size_t from = t_.pos[code];
                const std::size_t n = std::min(len, total - cur);
                std::uint8_t* d = out + cur;
                const std::uint8_t* src = out + from;
                if (n <= 8 && cur - from >= 8) {
                    std::memcpy(d, src, 8);  // within the slack
                } else if (cur - from >= n) {
                    std::memcpy(d, src, n);
                } else {
                    for (std::size_t i = 0; i < n; ++i) {
                        d[i] = src[i];
                    }
                }
            } else {
                // At or beyond the free code: the previous string followed by
                // its own first character. (The free code is below 4096
                // here, as no code reaches 4096.)
                len = prevLen + 1;
                const std::size_t n = std::min(len, total - cur);
                std::uint8_t* d = out + cur;
                const std::uint8_t* src = out + prevPos;
                const std::size_t copy = std::min(prevLen, n);
                if (cur - prevPos >= copy) {
                    std::memcpy(d, src, copy);
                } else {
                    for (std::size_t i = 0; i < copy; ++i) {
                        d[i] = src[i];
                    }
                }
                if (n > prevLen) {
                    d[prevLen] = out[prevPos];
                }
            }
            if (havePrev && freeCode < 4096) {
                // The new string: the previous one and the first pixel of
                // this one, which follows it in the output.
                t_.pos[freeCode] = std::uint32_t(prevPos);
                t_.length[freeCode] = std::uint16_t(prevLen + 1);
                ++freeCode;
                if (freeCode >= limit && limit < 4096) {
                    limit <<= 1;
                    ++width;
                }
            }
            havePrev = true;
            prevPos = cur;
            prevLen = len;
            cur += std::min(len, total - cur);
            if (cur >= nextReport) {
                while (nextReport <= cur) {
                    nextReport += every;
                    if (!onFilled()) {
                        cancelled = true;
                        return cur;
                    }
                }
            }
        }
        return cur;
    }

private:
    LzwTables& t_;
};

// Sets in row y of the mask the first count pixels of src whose index is the
// transparent one and clears the others; the rest of the row is left as it is.
void maskRow(MaskBitmap& mask, int y, const std::uint8_t* src, int count, std::uint8_t tindex) {
    std::uint8_t* dst = mask.scanLine(y);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        std::uint8_t b = 0;
        for (int k = 0; k < 8; ++k) {
            b = std::uint8_t((b << 1) | (src[x + k] == tindex ? 1 : 0));
        }
        dst[x >> 3] = b;
    }
    for (; x < count; ++x) {
        mask.set(x, y, src[x] == tindex);
    }
}

enum class FrameResult { Ok, Empty, Dropped, TooLarge, Cancelled };

struct DecodeState {
    DecodeState(Reader reader, const GifDecodeOptions& o, TGIFData& d)
        : r(reader), opts(o), data(d) {}
    Reader r;
    const GifDecodeOptions& opts;
    TGIFData& data;
    bool keep = true;
    std::size_t used = 0;  // bytes of the frames decoded so far
    std::vector<std::uint8_t> gathered;
    std::vector<std::uint8_t> scratch;  // one frame's pixels in fill order
    std::unique_ptr<LzwTables> tables = std::make_unique<LzwTables>();

    void progress(std::size_t position) {
        if (!opts.OnProgress) {
            return;
        }
        const qint64 total = qint64(r.size);
        const qint64 at = qint64(std::min(position, r.size));
        const int percent =
            total > 0 ? int(std::nearbyint(100.0 * double(at) / double(total))) : 100;
        opts.OnProgress(at, total, percent, keep);
    }
    void progress() { progress(r.pos); }

    FrameResult readFrame(const PendingControl& gce, TGIFFrame& f) {
        std::uint8_t d[10];
        if (!r.read(d, 10)) {
            return FrameResult::Dropped;
        }
        f.Left = le16(d + 1);
        f.Top = le16(d + 3);
        f.Width = le16(d + 5);
        f.Height = le16(d + 7);
        const std::uint8_t packed = d[9];
        if (f.Width == 0 || f.Height == 0) {
            return FrameResult::Empty;
        }
        if (f.Width > kMaxImageSide || f.Height > kMaxImageSide) {
            return FrameResult::Dropped;
        }
        std::shared_ptr<const ColourTable> table = data.GlobalColours;
        if (packed & 0x80) {
            f.LocalDepth = (packed & 7) + 1;
            f.HasLocalTable = true;
            auto local = std::make_shared<ColourTable>();
            local->fill(0);
            if (!r.read(local->data(), std::size_t(3) << f.LocalDepth)) {
                return FrameResult::Dropped;
            }
            table = std::move(local);
        }
        f.Colours = table;
        f.Interlaced = (packed & 0x40) != 0;
        switch ((gce.packed >> 2) & 7) {
            case 0:
                f.Disposal = 0;
                break;
            case 1:
                f.Disposal = 1;
                break;
            case 3:
                f.Disposal = 3;
                break;
            default:
                f.Disposal = 2;
                break;
        }
        f.Delay = int(gce.delay) * 10;
        f.Transparent = (gce.packed & 1) != 0;
        f.TransparentIndex = gce.transparentIndex;

        // The memory all frames and the composed bitmaps would take once this
        // frame is in.
        const int logicalW = std::max(data.LogicalWidth, f.Left + f.Width);
        const int logicalH = std::max(data.LogicalHeight, f.Top + f.Height);
        const std::size_t need =
            used + frameBytes(f.Width, f.Height, f.Transparent, f.Disposal) +
            composedBytes(logicalW, logicalH, data.AnyTransparent || f.Transparent) +
            std::max(scratch.size(), std::size_t(f.Width) * std::size_t(f.Height));
        if (need > opts.MemoryBudgetBytes) {
            return FrameResult::TooLarge;
        }

        const int minCodeSize = r.u8();
        if (minCodeSize < 0 || minCodeSize > 11) {
            return FrameResult::Dropped;
        }
        const int colours = f.HasLocalTable ? (1 << f.LocalDepth) : (1 << data.ColourDepth);

        f.Bitmap = IndexedBitmap(f.Width, f.Height);
        QList<QRgb> palette;
        palette.reserve(colours);
        for (int i = 0; i < colours; ++i) {
            palette.append(qRgb((*table)[3 * i], (*table)[3 * i + 1], (*table)[3 * i + 2]));
        }
        f.Bitmap.setPalette(std::move(palette));

        if (f.Transparent) {
            // Pixels the data do not reach stay transparent.
            f.Mask = MaskBitmap(f.Width, f.Height, true);
        }

        const bool reportRows = opts.OnProgress && qint64(f.Width) * f.Height > 100000;
        const std::size_t dataStart = r.pos;
        gathered.clear();
        appendSubBlocks(r, gathered);

        // A minimum code size of 0 cannot start a code table: corrupt data,
        // and every pixel stays 0.
        if (minCodeSize > 0) {
            const std::size_t total = std::size_t(f.Width) * std::size_t(f.Height);
            if (scratch.size() < total + 16) {
                scratch.assign(total + 16, 0);
            }
            LzwDecoder dec(*tables);
            if (reportRows) {
                // Progress every 64th filled row (32nd from 321 pixels wide).
                // The file position is not known row by row once the data are
                // gathered: report the start of the image's data moved on by
                // the share of its pixels filled.
                const int rowsEach = f.Width >= 321 ? 32 : 64;
                dec.every = std::size_t(rowsEach) * std::size_t(f.Width);
                const std::size_t dataEnd = r.pos;
                dec.onFilled = [this, dataStart, dataEnd, total, step = dec.every,
                                reported = std::size_t(0)]() mutable {
                    reported += step;
                    progress(dataStart + std::size_t(double(dataEnd - dataStart) *
                                                     double(reported) / double(total)));
                    return keep;
                };
            }
            const std::size_t n = dec.decode(gathered.data(), gathered.size(), minCodeSize, colours,
                                             scratch.data(), total);
            if (dec.cancelled) {
                return FrameResult::Cancelled;
            }
            // Rows into the bitmap, and into the mask, in their fill order.
            RowOrder order(f.Height, f.Interlaced);
            const std::size_t w = std::size_t(f.Width);
            for (std::size_t at = 0; at < n && !order.done(); at += w, order.next()) {
                const std::uint8_t* src = scratch.data() + at;
                const std::size_t count = std::min(w, n - at);
                std::memcpy(f.Bitmap.scanLine(order.row()), src, count);
                if (f.Transparent) {
                    maskRow(f.Mask, order.row(), src, int(count), f.TransparentIndex);
                }
            }
        }
        if (f.Transparent) {
            const int i = f.TransparentIndex;
            f.TransparentColour = {(*table)[3 * i], (*table)[3 * i + 1], (*table)[3 * i + 2]};
        }
        used += frameBytes(f.Width, f.Height, f.Transparent, f.Disposal);
        return FrameResult::Ok;
    }
};

GifDecodeOutcome fail(GifDecodeOutcome& out, GifFailure why, int status = gsLoading) {
    out.ok = false;
    out.status = status;
    out.failure = why;
    out.data = TGIFData{};
    return std::move(out);
}

}  // namespace

GifDecodeOutcome DecodeGif(QByteArrayView bytes, const GifDecodeOptions& options) {
    GifDecodeOutcome out;
    out.status = gsLoading;
    if (bytes.isEmpty()) {
        return fail(out, GifFailure::NoData, gsNoData);
    }
    TGIFData& data = out.data;
    DecodeState s(
        Reader{reinterpret_cast<const std::uint8_t*>(bytes.data()), std::size_t(bytes.size())},
        options, data);
    Reader& r = s.r;

    std::uint8_t header[6];
    if (!r.read(header, 6) || std::memcmp(header, "GIF", 3) != 0) {
        return fail(out, GifFailure::NotAGif);
    }
    data.Version = header[4] == '9' ? TGIFVersion::gvGIF89a : TGIFVersion::gvGIF87a;

    std::uint8_t screen[7];
    if (!r.read(screen, 7)) {
        return fail(out, GifFailure::NotAGif);
    }
    data.ScreenWidth = le16(screen);
    data.ScreenHeight = le16(screen + 2);
    data.LogicalWidth = data.ScreenWidth;
    data.LogicalHeight = data.ScreenHeight;
    data.GlobalColours = std::make_shared<ColourTable>();
    data.GlobalColours->fill(0);
    if (screen[4] & 0x80) {
        data.ColourDepth = (screen[4] & 7) + 1;
        if (!r.read(data.GlobalColours->data(), std::size_t(3) << data.ColourDepth)) {
            return fail(out, GifFailure::NotAGif);
        }
    }
    if (composedBytes(data.LogicalWidth, data.LogicalHeight, false) > options.MemoryBudgetBytes) {
        return fail(out, GifFailure::TooLarge);
    }

    PendingControl gce;
    std::vector<std::uint8_t> comment;
    while (!r.atEnd() && s.keep) {
        s.progress();
        if (!s.keep) {
            break;
        }
        const int intro = r.u8();
        if (intro == ';') {
            break;
        }
        if (intro == '!') {
            const int label = r.u8();
            bool whole = label >= 0;
            switch (label) {
                case -1:
                    break;
                case 0x01:  // plain text: its header block, then its text
                {
                    const int n = r.u8();
                    whole = n >= 0 && r.skip(std::size_t(n)) && r.skipSubBlocks();
                    break;
                }
                case 0xF9:  // graphic control: applies to the next image only
                {
                    const int n = r.u8();
                    std::uint8_t b[255] = {};
                    whole = n >= 0 && r.read(b, std::size_t(n));
                    if (whole) {
                        gce.packed = b[0];
                        gce.delay = le16(b + 1);
                        gce.transparentIndex = b[3];
                        whole = r.skipSubBlocks();
                    }
                    break;
                }
                case 0xFE:  // comment: appended to the comment of the next image
                    appendSubBlocks(r, comment);
                    break;
                case 0xFF:  // application: the NETSCAPE2.0 loop count
                {
                    const int n = r.u8();
                    std::uint8_t ident[255] = {};
                    whole = n >= 0 && r.read(ident, std::size_t(n));
                    if (!whole) {
                        break;
                    }
                    int sub = r.u8();
                    if (n >= 11 && std::memcmp(ident, "NETSCAPE", 8) == 0 &&
                        std::memcmp(ident + 8, "2.0", 3) == 0 && sub > 0) {
                        std::uint8_t b[255];
                        whole = r.read(b, std::size_t(sub));
                        if (!whole) {
                            break;
                        }
                        if (sub >= 3) {
                            data.LoopCount = le16(b + 1);
                        }
                        sub = r.u8();
                    }
                    whole = sub == 0 || (sub > 0 && r.skip(std::size_t(sub)) && r.skipSubBlocks());
                    break;
                }
                default:
                    whole = r.skipSubBlocks();
                    break;
            }
            if (!whole) {
                break;  // the data end inside an extension: keep what was read
            }
            continue;
        }
        if (intro == ',') {
            --r.pos;
            if (int(data.Frames.size()) >= kMaxFrames) {
                break;
            }
            TGIFFrame f;
            const FrameResult res = s.readFrame(gce, f);
            if (res == FrameResult::Empty) {
                r.pos = r.size;
                s.progress();
                return fail(out, GifFailure::EmptyImage);
            }
            if (res == FrameResult::TooLarge) {
                return fail(out, GifFailure::TooLarge);
            }
            if (res != FrameResult::Ok) {
                break;  // the frame is dropped; the frames before it stay
            }
            data.ColourDepth = std::max(data.ColourDepth, f.LocalDepth);
            data.AnyTransparent = data.AnyTransparent || f.Transparent;
            data.AnyInterlaced = data.AnyInterlaced || f.Interlaced;
            data.LogicalWidth = std::max(data.LogicalWidth, f.Left + f.Width);
            data.LogicalHeight = std::max(data.LogicalHeight, f.Top + f.Height);
            f.Comment =
                platform::cp1252::decode(QByteArrayView(comment.data(), qsizetype(comment.size())));
            data.Frames.push_back(std::move(f));
            if (options.FirstImageOnly) {
                r.pos = r.size;
                break;
            }
            comment.clear();
            gce = PendingControl{};
            continue;
        }
        // Any other byte pair is passed over.
        r.u8();
    }
    s.progress();
    if (!s.keep) {
        return fail(out, GifFailure::Cancelled, gsCancelled);
    }
    out.ok = true;
    out.status = gsSuccess;
    return out;
}

}  // namespace gif
