// Arbitrary bytes to the picture decoders as the thumbnails, the slide show
// and the picture loading use them: the JPEG header read, the full and the
// scaled JPEG decodes, and the decoding by content.
#include "media/picture_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // A smaller budget than the real one keeps each run quick; the budget
    // check itself is the same.
    const std::size_t budget = std::size_t(8) << 20;
    const media::JpegSize header = media::ReadJpegSize(bytes);
    if (header.ok() && (header.size.width() <= 0 || header.size.height() <= 0)) {
        __builtin_trap();
    }
    const media::DecodedImage full = media::DecodeJpeg(bytes, budget);
    if (full.ok() && (!header.ok() || full.image.size() != header.size)) {
        __builtin_trap();
    }
    // The sizes the thumbnails and a slide ask for, and one past the picture.
    for (const QSize asked : {QSize(160, 120), QSize(1, 1), QSize(4000, 4000)}) {
        const media::DecodedImage scaled = media::DecodeJpegScaled(bytes, asked, budget);
        if (scaled.ok() && full.ok() &&
            (scaled.image.width() > full.image.width() ||
             scaled.image.height() > full.image.height() ||
             (scaled.image.width() < asked.width() && scaled.image.width() != full.image.width()))) {
            __builtin_trap();
        }
    }
    (void)media::DecodeWithQt(bytes, nullptr, budget);
    return 0;
}
