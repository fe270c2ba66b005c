#include "formats/dib.h"
#include "formats/metafile.h"
#include "formats/rtf_reader.h"
#include "platform/testing/fixture_table.h"
#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextDocument>
#include <gtest/gtest.h>

// Every hostile or crashing input of the metafile renderer and the RTF
// reader, kept under tests/formats/fixtures/fuzz and named after its fault.
// Each is read the way the fuzz target does it, with the outcome expected.
namespace {

enum class Outcome {
    RtfStopsEarly,   // read, reported as stopped
    RtfReads,        // read whole
    NoMetafile,      // refused by the parser
    DrawingStops,    // parsed, the drawing stops at the broken record
    Drawn,           // parsed and drawn whole
    BmpIncomplete,   // a BMP file whose rows are not all there
};

struct Fixture {
    const char* file;
    Outcome outcome;
};

const Fixture kFixtures[] = {
    {"rtf-nesting-without-end.rtf", Outcome::RtfStopsEarly},
    {"rtf-bin-count-past-the-end.rtf", Outcome::RtfReads},
    {"rtf-cut-in-hex-escape.rtf", Outcome::RtfReads},
    {"wmf-record-size-past-the-end.wmf", Outcome::NoMetafile},
    {"wmf-polygon-count-past-the-record.wmf", Outcome::DrawingStops},
    {"wmf-text-count-past-the-record.wmf", Outcome::DrawingStops},
    {"emf-text-offset-outside-the-record.emf", Outcome::DrawingStops},
    {"emf-dib-offset-outside-the-record.emf", Outcome::DrawingStops},
    {"emf-header-size-past-the-end.emf", Outcome::NoMetafile},
    // Signed 32-bit fields of the file that overflowed int arithmetic: the
    // header's bounds in QRect::height(), the device frame's side in the
    // drawing transform, the font's escapement when negated.
    {"emf-header-bounds-at-the-int-limit.emf", Outcome::NoMetafile},
    {"emf-device-frame-past-the-int-range.emf", Outcome::NoMetafile},
    {"emf-font-escapement-at-the-int-limit.emf", Outcome::Drawn},
    // Row bytes times rows overflowed 64 bits in the completeness check.
    {"bmp-row-bytes-times-rows-past-64-bits.bmp", Outcome::BmpIncomplete},
};

QString fixtureDir() {
    return QDir(platform::testing::sourceDir()).filePath("tests/formats/fixtures/fuzz");
}

}  // namespace

TEST(FormatsFuzzRegressions, EveryFixtureEndsAsExpected) {
    for (const Fixture& f : kFixtures) {
        QFile file(QDir(fixtureDir()).filePath(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.file;
        const QByteArray bytes = file.readAll();
        if (formats::LooksLikeRtf(bytes)) {
            QTextDocument doc;
            const auto out = formats::ReadRtf(bytes, doc);
            EXPECT_EQ(out.ok, f.outcome == Outcome::RtfReads) << f.file;
            continue;
        }
        if (bytes.startsWith("BM")) {
            EXPECT_EQ(formats::BmpPixelsComplete(bytes), f.outcome != Outcome::BmpIncomplete)
                << f.file;
            continue;
        }
        auto m = formats::Metafile::parse(bytes);
        EXPECT_EQ(m.has_value(), f.outcome == Outcome::DrawingStops || f.outcome == Outcome::Drawn)
            << f.file;
        if (m) {
            EXPECT_EQ(m->toImage(QSize(64, 48)).isNull(), f.outcome == Outcome::DrawingStops)
                << f.file;
        }
    }
}

TEST(FormatsFuzzRegressions, EveryFixtureFileIsInTheTable) {
    platform::testing::ExpectEveryFixtureInTable(fixtureDir(), kFixtures);
}
