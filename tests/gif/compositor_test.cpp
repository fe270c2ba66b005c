#include "gif/gif_compositor.h"
#include "platform/testing/temp_root.h"

#include "gif_samples.h"
#include "gif_writer.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <cstring>

using namespace gif;
using giftest::GifWriter;
using giftest::Image;
using giftest::kFour;
using giftest::solidImage;

namespace {

// The colours of kFour, indices 0 to 3.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);

Image image(int left, int top, int w, int h, std::vector<std::uint8_t> pixels) {
    Image img;
    img.left = left;
    img.top = top;
    img.width = w;
    img.height = h;
    img.pixels = std::move(pixels);
    return img;
}

// A white 6 × 6 background; frame 2 a transparent 3 × 3 cross (disposal 2);
// frame 3 a blue 2 × 2 corner (disposal 3); frame 4 a red 2 × 2 square.
QByteArray disposalSequence() {
    GifWriter w;
    w.header().screen(6, 6, kFour);
    w.control(0, 10).image(solidImage(6, 6, 1));
    w.control(2, 10, true, 0).image(image(1, 1, 3, 3, {0, 2, 0, 2, 3, 2, 0, 2, 0}));
    w.control(3, 10).image(solidImage(2, 2, 3));
    w.control(0, 10).image(solidImage(2, 2, 2, 0, 4));
    w.trailer();
    return w.bytes();
}

QRgb at(const GifCompositor& c, int x, int y) {
    return c.ComposedImage().pixel(x, y) | 0xFF000000u;
}
bool clear(const GifCompositor& c, int x, int y) {
    return c.ComposedMask() && c.ComposedMask()->isSet(x, y);
}

}  // namespace

TEST(GifCompositor, LoadDrawsFrameOne) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(disposalSequence()));
    EXPECT_EQ(c.Status(), gsSuccess);
    EXPECT_FALSE(c.IsEmpty());
    EXPECT_EQ(c.FrameCount(), 4);
    EXPECT_TRUE(c.IsAnimated());
    EXPECT_EQ(c.CurrentFrame(), 1);
    EXPECT_EQ(c.ComposedImage().format(), QImage::Format_RGB32);
    EXPECT_EQ(c.ComposedImage().size(), QSize(6, 6));
    ASSERT_NE(c.ComposedMask(), nullptr);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(at(c, x, y), kWhite);
            EXPECT_FALSE(clear(c, x, y));
        }
    }
}

TEST(GifCompositor, TransparentFrameGoesOverWhatIsThere) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(disposalSequence()));
    ASSERT_TRUE(c.SetCurrentFrame(2));
    EXPECT_EQ(at(c, 1, 1), kWhite);  // transparent pixel of the cross
    EXPECT_EQ(at(c, 2, 1), kRed);
    EXPECT_EQ(at(c, 2, 2), kBlue);
    EXPECT_EQ(at(c, 0, 0), kWhite);
    EXPECT_FALSE(clear(c, 1, 1));
}

TEST(GifCompositor, DisposalTwoClearsAndDisposalThreeRestores) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(disposalSequence()));
    ASSERT_TRUE(c.SetCurrentFrame(2));
    ASSERT_TRUE(c.SetCurrentFrame(3));
    // Frame 2's rectangle went black and transparent; frame 3 covers (0,0)-(1,1).
    EXPECT_EQ(at(c, 0, 0), kBlue);
    EXPECT_EQ(at(c, 1, 1), kBlue);
    EXPECT_FALSE(clear(c, 1, 1));
    EXPECT_EQ(at(c, 2, 2), kBlack);
    EXPECT_TRUE(clear(c, 2, 2));
    EXPECT_TRUE(clear(c, 3, 3));
    EXPECT_FALSE(clear(c, 4, 4));
    ASSERT_TRUE(c.SetCurrentFrame(4));
    // Frame 3's background came back: white at (0,0), and at (1,1) the black
    // transparent pixel that frame 2's disposal left.
    EXPECT_EQ(at(c, 0, 0), kWhite);
    EXPECT_EQ(at(c, 1, 0), kWhite);
    EXPECT_FALSE(clear(c, 0, 0));
    EXPECT_EQ(at(c, 1, 1), kBlack);
    EXPECT_TRUE(clear(c, 1, 1));
    EXPECT_EQ(at(c, 0, 4), kRed);

    const QImage rgba = c.ComposedFrame();
    EXPECT_EQ(rgba.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(rgba.pixel(1, 1)), 0);
    EXPECT_EQ(rgba.pixel(1, 1), 0u);
    EXPECT_EQ(rgba.pixel(0, 0), kWhite);
}

TEST(GifCompositor, DisposalThreeRestoresAnUnalignedRectangle) {
    // A 20 × 4 screen of mixed opaque and transparent pixels, then an opaque
    // disposal-3 frame at (5, 1), 9 × 2: its rectangle starts and ends
    // inside bytes of the mask rows.
    GifWriter w;
    w.header().screen(20, 4, kFour);
    std::vector<std::uint8_t> pattern;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 20; ++x) {
            pattern.push_back(std::uint8_t((x * 3 + y) % 4));
        }
    }
    w.control(1, 10, true, 0).image(image(0, 0, 20, 4, pattern));
    w.control(3, 10).image(solidImage(9, 2, 2, 5, 1));
    w.trailer();
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(w.bytes()));
    ASSERT_NE(c.ComposedMask(), nullptr);
    const QImage before = c.ComposedImage().copy();
    const QImage maskBefore = c.ComposedMask()->toQImage();
    EXPECT_TRUE(clear(c, 9, 1));

    c.DrawFrame(2);
    EXPECT_EQ(at(c, 5, 1), kRed);
    EXPECT_EQ(at(c, 13, 2), kRed);
    EXPECT_FALSE(clear(c, 9, 1));
    EXPECT_NE(c.ComposedMask()->toQImage(), maskBefore);
    c.DisposeFrame(2);
    EXPECT_EQ(c.ComposedImage(), before);
    EXPECT_EQ(c.ComposedMask()->toQImage(), maskBefore);
}

TEST(GifCompositor, OpaqueFilesHaveNoMask) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(giftest::threeFrames(1)));
    EXPECT_EQ(c.ComposedMask(), nullptr);
    EXPECT_EQ(qAlpha(c.ComposedFrame().pixel(0, 0)), 255);
    EXPECT_EQ(at(c, 3, 3), kRed);
    ASSERT_TRUE(c.SetCurrentFrame(3));
    EXPECT_EQ(at(c, 3, 3), qRgb(0, 0, 255));
}

TEST(GifCompositor, CurrentFrameOutOfRange) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(giftest::threeFrames(1)));
    std::vector<QString> events;
    c.OnChanging = [&] { events.push_back("changing"); };
    c.OnFrameShown = [&] { events.push_back("shown"); };
    c.OnChange = [&] { events.push_back("change"); };
    for (int n : {0, 4, -1}) {
        c.setStatus(gsSuccess);
        EXPECT_FALSE(c.SetCurrentFrame(n));
        EXPECT_EQ(c.Status(), gsFrameOutOfRange) << n;
        EXPECT_EQ(c.CurrentFrame(), 1);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(c.SetCurrentFrame(1));  // no change: no events
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(c.SetCurrentFrame(2));
    EXPECT_EQ(events, (std::vector<QString>{"changing", "shown", "change"}));
}

TEST(GifCompositor, FrameInfoAndBitmap) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(disposalSequence()));
    TFrameInfo info;
    ASSERT_TRUE(c.GetFrameInfo(2, info));
    EXPECT_EQ(info.Left, 1);
    EXPECT_EQ(info.Top, 1);
    EXPECT_EQ(info.Width, 3);
    EXPECT_EQ(info.Height, 3);
    EXPECT_EQ(info.Delay, 100);
    EXPECT_EQ(info.Disposal, 2);
    EXPECT_TRUE(info.Transparent);
    EXPECT_EQ(info.TransparentColour, 0u);  // black at index 0
    EXPECT_EQ(info.Bitmap.format(), QImage::Format_Indexed8);
    EXPECT_EQ(info.Bitmap.pixelIndex(1, 0), 2);
    EXPECT_EQ(info.Bitmap.pixel(1, 1), kBlue);

    info.Left = 99;
    c.setStatus(gsSuccess);
    EXPECT_FALSE(c.GetFrameInfo(5, info));
    EXPECT_EQ(c.Status(), gsFrameOutOfRange);
    EXPECT_EQ(info.Left, 0);
    EXPECT_TRUE(info.Bitmap.isNull());

    const QImage* b = c.GetBitmap();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b, c.GetBitmap());
    EXPECT_EQ(b->size(), QSize(6, 6));
    EXPECT_EQ(b->pixel(0, 0), kWhite);
    ASSERT_TRUE(c.LoadFromStream(giftest::threeFrames(1)));
    const QImage* again = c.GetBitmap();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->size(), QSize(4, 4));
}

TEST(GifCompositor, FileWithoutImageLoadsEmpty) {
    GifWriter w;
    w.header().screen(3, 2, kFour).comment("nothing").trailer();
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(w.bytes()));
    EXPECT_EQ(c.Status(), gsSuccess);
    EXPECT_EQ(c.FrameCount(), 0);
    EXPECT_FALSE(c.HasImage());
    EXPECT_FALSE(c.IsAnimated());
    EXPECT_EQ(c.GetBitmap(), nullptr);
    EXPECT_FALSE(c.FirstFrameTransparent());
    EXPECT_FALSE(c.SetCurrentFrame(2));
    EXPECT_EQ(c.Status(), gsFrameOutOfRange);
    c.DrawFrame(1);
    c.DisposeFrame(1);
    TFrameInfo info;
    EXPECT_FALSE(c.GetFrameInfo(1, info));
}

TEST(GifCompositor, LoadFailures) {
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromStream(giftest::threeFrames(1)));

    // A missing file keeps what was loaded.
    platform::testing::TempRoot root;
    EXPECT_FALSE(c.LoadFromFile(root.fs(), platform::VPath("C:\\missing.gif")));
    EXPECT_EQ(c.Status(), gsFileNotFound);
    EXPECT_EQ(c.LastFailure(), GifFailure::FileNotFound);
    EXPECT_EQ(c.FrameCount(), 3);
    EXPECT_TRUE(c.HasData());

    // Any other failure clears everything.
    struct Case {
        QByteArray bytes;
        int status;
    } cases[] = {{QByteArray(), gsNoData}, {QByteArray("GIX89a"), gsLoading}};
    for (const Case& k : cases) {
        ASSERT_TRUE(c.LoadFromStream(giftest::threeFrames(1)));
        EXPECT_FALSE(c.LoadFromStream(k.bytes));
        EXPECT_EQ(c.Status(), k.status);
        EXPECT_TRUE(c.IsEmpty());
        EXPECT_EQ(c.FrameCount(), 0);
        EXPECT_FALSE(c.HasData());
        EXPECT_TRUE(c.ComposedImage().isNull());
        EXPECT_EQ(c.ComposedMask(), nullptr);
        EXPECT_EQ(c.GetBitmap(), nullptr);
    }
}

TEST(GifCompositor, LoadFromFileAndStream) {
    platform::testing::TempRoot root;
    root.writeFile("c/Anim.GIF", giftest::threeFrames(2));
    GifCompositor c;
    ASSERT_TRUE(c.LoadFromFile(root.fs(), platform::VPath("C:\\anim.gif")));
    EXPECT_EQ(c.FrameCount(), 3);
    EXPECT_EQ(c.LoopCount(), 2);

    QByteArray bytes = giftest::threeFrames(0);
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(10);  // the whole content, from its beginning
    ASSERT_TRUE(c.LoadFromStream(buffer));
    EXPECT_EQ(c.LoopCount(), 0);
}

TEST(GifCompositor, FileLargerThanTheBudgetIsRefusedUnread) {
    platform::testing::TempRoot root;
    root.writeFile("c/big.gif", giftest::threeFrames(0));
    const platform::VPath path("C:\\big.gif");
    GifCompositor c;
    c.setMemoryBudgetBytes(50);
    EXPECT_FALSE(c.LoadFromFile(root.fs(), path));
    EXPECT_EQ(c.LastFailure(), GifFailure::TooLarge);
    QByteArray bytes = giftest::threeFrames(0);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_FALSE(c.LoadFromStream(buffer));
    EXPECT_EQ(c.LastFailure(), GifFailure::TooLarge);
    EXPECT_EQ(c.Status(), gsLoading);
    c.setMemoryBudgetBytes(kDefaultMemoryBudgetBytes);
    EXPECT_TRUE(c.LoadFromFile(root.fs(), path));
}

TEST(GifCompositor, CancelledLoadClears) {
    GifCompositor c;
    c.OnProgress = [](qint64, qint64, int, bool& keep) { keep = false; };
    EXPECT_FALSE(c.LoadFromStream(giftest::threeFrames(1)));
    EXPECT_EQ(c.Status(), gsCancelled);
    EXPECT_TRUE(c.IsEmpty());
}

TEST(GifCompositor, StoredDataRoundTrip) {
    GifCompositor a;
    ASSERT_TRUE(a.LoadFromStream(disposalSequence()));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    a.WriteData(out);
    const QByteArray stored = out.data();
    ASSERT_EQ(stored.size(), 4 + a.Data().size());
    EXPECT_EQ(qFromLittleEndian<qint32>(stored.constData()), a.Data().size());

    GifCompositor b;
    QBuffer in;
    in.setData(stored);
    in.open(QIODevice::ReadOnly);
    b.ReadData(in);
    EXPECT_TRUE(b.IsEmpty());
    ASSERT_TRUE(b.Loaded());
    EXPECT_EQ(b.FrameCount(), 4);
    EXPECT_EQ(b.Data(), a.Data());

    // A count of 0 or less adds nothing; a short stream raises.
    GifCompositor c;
    for (qint32 count : {0, -5}) {
        QByteArray bytes(4, '\0');
        qToLittleEndian(count, bytes.data());
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        c.ReadData(buf);
        EXPECT_FALSE(c.HasData());
    }
    QBuffer shortStream;
    shortStream.setData(stored.left(20));
    shortStream.open(QIODevice::ReadOnly);
    EXPECT_THROW(c.ReadData(shortStream), platform::FileError);
    EXPECT_FALSE(c.HasData());
    EXPECT_FALSE(c.Loaded());
}

namespace {

// A device over fixed bytes, sequential or not, that keeps the largest read
// it was asked for.
class RecordingDevice : public QIODevice {
public:
    RecordingDevice(QByteArray bytes, bool sequential)
        : bytes_(std::move(bytes)), sequential_(sequential) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return sequential_; }
    qint64 size() const override { return sequential_ ? 0 : bytes_.size(); }
    qint64 bytesAvailable() const override { return bytes_.size() - pos_; }
    qint64 largestRead() const { return largest_; }

protected:
    qint64 readData(char* out, qint64 max) override {
        largest_ = std::max(largest_, max);
        const qint64 n = std::min(max, bytes_.size() - pos_);
        if (n <= 0) {
            return sequential_ ? -1 : 0;
        }
        std::memcpy(out, bytes_.constData() + pos_, std::size_t(n));
        pos_ += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
    bool sequential_;
    qint64 pos_ = 0;
    qint64 largest_ = 0;
};

}  // namespace

TEST(GifCompositor, ReadDataRefusesACountAboveTheMemoryBudget) {
    // Stored data whose count passes the budget are refused before any
    // buffer is sized to the count, whether or not the bytes follow.
    constexpr qint32 kBudget = 1000;
    struct Case {
        qint32 count;
        qint32 present;  // bytes after the count
        bool accepted;
    };
    const Case cases[] = {
        {0x7FFFFFFF, 100, false},  // a corrupt count: some 2 GB asked for
        {kBudget + 1, kBudget + 1, false},
        {kBudget, kBudget, true},
    };
    for (const Case& k : cases) {
        for (bool sequential : {true, false}) {
            QByteArray bytes(4, '\0');
            qToLittleEndian(k.count, bytes.data());
            bytes.append(QByteArray(k.present, 'g'));
            RecordingDevice in(bytes, sequential);
            GifCompositor c;
            c.setMemoryBudgetBytes(kBudget);
            if (k.accepted) {
                c.ReadData(in);
                EXPECT_EQ(c.Data().size(), k.count);
            } else {
                EXPECT_THROW(c.ReadData(in), platform::FileError)
                    << k.count << (sequential ? " sequential" : "");
                EXPECT_FALSE(c.HasData());
            }
            EXPECT_LE(in.largestRead(), kBudget) << k.count << (sequential ? " sequential" : "");
        }
    }
}

TEST(GifCompositor, Assign) {
    GifCompositor a;
    ASSERT_TRUE(a.LoadFromStream(disposalSequence()));
    GifCompositor b;
    EXPECT_TRUE(b.Assign(&a));
    EXPECT_EQ(b.FrameCount(), 4);
    EXPECT_EQ(b.ComposedImage(), a.ComposedImage());
    EXPECT_TRUE(b.Assign(&b));
    EXPECT_EQ(b.FrameCount(), 4);
    GifCompositor empty;
    EXPECT_FALSE(b.Assign(&empty));
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.FrameCount(), 0);
    ASSERT_TRUE(b.LoadFromStream(disposalSequence()));
    EXPECT_FALSE(b.Assign(nullptr));
    EXPECT_TRUE(b.IsEmpty());
}

// Our composition of each frame against Qt's own GIF reader, an independent
// decoder, on files where both compose the same way (no disposal 2 or 3).
TEST(GifCompositor, AgreesWithAnIndependentReader) {
    const std::pair<const char*, QByteArray> files[] = {
        {"still", giftest::stillPicture(211, 97)},
        {"moving", giftest::movingAnimation(6, 50, 40)},
        {"three", giftest::threeFrames(0)},
    };
    for (const auto& [name, bytes] : files) {
        GifCompositor c;
        ASSERT_TRUE(c.LoadFromStream(bytes)) << name;
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        int frame = 0;
        QImage theirs;
        while (reader.read(&theirs)) {
            ++frame;
            ASSERT_LE(frame, c.FrameCount()) << name;
            if (frame > 1) {
                ASSERT_TRUE(c.SetCurrentFrame(frame));
            }
            const QImage ours = c.ComposedFrame();
            const QImage t = theirs.convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(t.size(), ours.size()) << name;
            for (int y = 0; y < ours.height(); ++y) {
                for (int x = 0; x < ours.width(); ++x) {
                    ASSERT_EQ(ours.pixel(x, y), t.pixel(x, y))
                        << name << " frame " << frame << " at " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(frame, c.FrameCount()) << name;
    }
}
