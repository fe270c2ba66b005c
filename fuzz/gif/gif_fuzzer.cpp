// Arbitrary bytes to LoadFromStream, then every frame walked, inspected and
// composed, as the control and the frame-strip routines do.
#include "gif/gif_compositor.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    gif::GifCompositor c;
    // A smaller budget than the real one keeps each run quick; the budget
    // check itself is the same.
    c.setMemoryBudgetBytes(std::size_t(4) << 20);
    int reports = 0;
    c.OnProgress = [&reports](qint64 done, qint64 total, int percent, bool&) {
        if (done < 0 || done > total || percent < 0 || percent > 100) {
            __builtin_trap();
        }
        ++reports;
    };
    if (!c.LoadFromStream(stream)) {
        return 0;
    }
    gif::TFrameInfo info;
    for (int n = 1; n <= c.FrameCount(); ++n) {
        c.SetCurrentFrame(n);
        c.GetFrameInfo(n, info);
    }
    // Wrap round as the animation does.
    c.DisposeFrame(c.FrameCount());
    c.DrawFrame(1);
    (void)c.ComposedFrame();
    (void)c.GetBitmap();
    return 0;
}
