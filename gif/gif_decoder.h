#pragma once

#include "gif/gif_bitmaps.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Decoding of GIF87a and GIF89a files held in memory into a list of frames:
// each frame an 8-bit bitmap with its palette and, for a transparent frame, a
// 1-bit mask.
namespace gif {

enum class TGIFVersion { gvGIF87a, gvGIF89a };

// Result codes of the last operation of a GIF image.
enum GifStatus : int {
    gsSuccess = 0,
    gsCancelled = 1,        // the progress handler cleared keep-on-processing
    gsNoData = 2,           // the data were empty
    gsLoading = 3,          // a load is running; also left after a failed load
    gsFrameOutOfRange = 5,  // a frame number outside 1..frame count
    gsFileNotFound = 7,
};

// Why the last load failed, for the message a caller shows.
enum class GifFailure {
    None,
    FileNotFound,
    Unreadable,  // the file exists but could not be read
    NoData,
    NotAGif,     // the header does not begin with "GIF"
    EmptyImage,  // an image of width or height 0
    TooLarge,    // the decoded frames and composed bitmaps would pass the memory budget
    Cancelled,
};
QString failureText(GifFailure failure);

constexpr int kMaxFrames = 256;
constexpr int kMaxImageSide = 16384;
// Bytes that the decoded frames and the composed bitmaps of one load may take
// in all; a load that would need more is refused before it allocates.
constexpr std::size_t kDefaultMemoryBudgetBytes = std::size_t(1) << 30;

using ColourTable = std::array<std::uint8_t, 768>;  // 256 × (R, G, B)

// One decoded image of the file.
struct TGIFFrame {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int LocalDepth = 0;  // bits per pixel of the local table; 0 = global table
    int Delay = 0;       // milliseconds
    int Disposal = 0;    // 0, 1, 2 or 3
    bool HasLocalTable = false;
    bool Interlaced = false;
    bool Transparent = false;
    std::uint8_t TransparentIndex = 0;
    std::array<std::uint8_t, 3> TransparentColour{};  // R, G, B
    QString Comment;
    std::shared_ptr<const ColourTable> Colours;  // local, or the shared global table
    IndexedBitmap Bitmap;
    MaskBitmap Mask;  // only when Transparent; bit set = transparent

    // The colour value of the transparent colour, B × 65536 + G × 256 + R.
    std::uint32_t transparentColourValue() const {
        return std::uint32_t(TransparentColour[2]) << 16 |
               std::uint32_t(TransparentColour[1]) << 8 | TransparentColour[0];
    }
};

// Everything a load keeps besides the frames' composition.
struct TGIFData {
    TGIFVersion Version = TGIFVersion::gvGIF87a;
    int ScreenWidth = 0;  // as the logical screen descriptor gives it
    int ScreenHeight = 0;
    int LogicalWidth = 0;  // the screen, enlarged to contain every frame
    int LogicalHeight = 0;
    std::shared_ptr<ColourTable> GlobalColours;  // zero-filled when the file has none
    int ColourDepth = 0;
    bool AnyTransparent = false;
    bool AnyInterlaced = false;
    int LoopCount = 1;  // NETSCAPE2.0 loop count; 1 without the extension
    std::vector<TGIFFrame> Frames;
};

// Progress of a load: bytes read so far, bytes in all, per cent, and the
// keep-on-processing flag that the handler may clear to cancel the load.
using GifProgressFn = std::function<void(qint64 bytesProcessed, qint64 bytesToProcess,
                                         int percentageProcessed, bool& keepOnProcessing)>;

struct GifDecodeOptions {
    bool FirstImageOnly = false;
    GifProgressFn OnProgress;
    std::size_t MemoryBudgetBytes = kDefaultMemoryBudgetBytes;
};

struct GifDecodeOutcome {
    bool ok = false;
    int status = gsLoading;
    GifFailure failure = GifFailure::None;
    TGIFData data;
};

// Bytes of the two composed bitmaps (32-bit image, 1-bit mask when a frame is
// transparent) at a logical size.
std::size_t composedBytes(int logicalWidth, int logicalHeight, bool withMask);
// Bytes a frame holds once decoded: bitmap, mask and the saved background of
// disposal 3.
std::size_t frameBytes(int width, int height, bool transparent, int disposal);

// Decodes a whole GIF file. A file without any image decodes with no frames.
// Truncated or corrupt image data keep what was decoded; a truncated header
// drops its frame and ends the load with the frames before it.
GifDecodeOutcome DecodeGif(QByteArrayView bytes, const GifDecodeOptions& options = {});

}  // namespace gif
