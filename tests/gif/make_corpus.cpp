// Writes the fuzz target's seed corpus and the decoder's regression fixtures:
//   gif-corpus <seed folder> <fixture folder>
// Both folders are kept in the source tree; run this again only to change
// them.
#include "gif_samples.h"
#include "gif_writer.h"

#include <QDir>
#include <QFile>
#include <cstdio>

using giftest::GifWriter;
using giftest::kFour;
using giftest::packCodes;
using giftest::subBlocks;

namespace {

bool write(const QString& folder, const QString& name, const QByteArray& bytes) {
    QFile f(QDir(folder).filePath(name));
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

QByteArray codes(int minCodeSize, const std::vector<int>& c, int width = 4, int height = 1) {
    GifWriter w;
    w.header().screen(width, height, kFour).descriptor(0, 0, width, height);
    w.imageData(minCodeSize, subBlocks(packCodes(c, minCodeSize))).trailer();
    return w.bytes();
}

std::vector<std::pair<QString, QByteArray>> fixtures() {
    std::vector<std::pair<QString, QByteArray>> out;
    // A code beyond the free code, then a literal: the literal's new entry
    // takes the string just output as its prefix.
    out.emplace_back("code-beyond-free-then-literal.gif", codes(2, {4, 1, 7, 2, 3, 5}));
    out.emplace_back("first-code-not-literal.gif", codes(2, {4, 6, 1, 5}));
    out.emplace_back("min-code-size-zero.gif", [] {
        GifWriter w;
        w.header()
            .screen(4, 1, kFour)
            .descriptor(0, 0, 4, 1)
            .imageData(0, subBlocks(QByteArray("\xff\xff\x00\x01", 4)))
            .trailer();
        return w.bytes();
    }());
    out.emplace_back("code-size-11-index-past-table.gif", codes(11, {2048, 1, 2000, 3, 2049}));
    out.emplace_back("netscape-short-subblock.gif", [] {
        GifWriter w;
        w.header()
            .screen(1, 1, kFour)
            .raw(QByteArray("\x21\xFF\x0B"
                            "NETSCAPE2.0\x01\x01\x00",
                            17));
        w.descriptor(0, 0, 1, 1).imageData(2, subBlocks(packCodes({4, 1, 5}, 2))).trailer();
        return w.bytes();
    }());
    out.emplace_back("graphic-control-short-block.gif", [] {
        GifWriter w;
        w.header().screen(1, 1, kFour).raw(QByteArray("\x21\xF9\x02\x09\x05\x00", 6));
        w.descriptor(0, 0, 1, 1).imageData(2, subBlocks(packCodes({4, 1, 5}, 2))).trailer();
        return w.bytes();
    }());
    out.emplace_back("huge-logical-screen.gif", [] {
        GifWriter w;
        w.header().screen(65535, 65535, kFour).descriptor(0, 0, 1, 1);
        w.imageData(2, subBlocks(packCodes({4, 1, 5}, 2))).trailer();
        return w.bytes();
    }());
    out.emplace_back("frame-far-outside-screen.gif", [] {
        GifWriter w;
        w.header().screen(1, 1, kFour).descriptor(65535, 65535, 16384, 16384);
        w.imageData(2, subBlocks(packCodes({4, 1, 5}, 2))).trailer();
        return w.bytes();
    }());
    out.emplace_back("trailer-byte-only.gif", [] {
        GifWriter w;
        w.header().screen(2, 2, kFour).trailer();
        return w.bytes();
    }());
    out.emplace_back("extension-cut.gif", [] {
        GifWriter w;
        w.header().screen(1, 1, kFour).descriptor(0, 0, 1, 1);
        w.imageData(2, subBlocks(packCodes({4, 1, 5}, 2)))
            .raw(QByteArray("\x21\xFE\x09"
                            "abc",
                            6));
        return w.bytes();
    }());
    out.emplace_back("long-string-across-rows.gif", [] {
        // A 1-pixel-wide image decoded from long strings: every string
        // crosses rows.
        std::vector<std::uint8_t> px(300, 1);
        GifWriter w;
        w.header().screen(1, 300, kFour).descriptor(0, 0, 1, 300);
        w.imageData(2, subBlocks(packCodes(giftest::lzwCodes(px, 2), 2))).trailer();
        return w.bytes();
    }());
    out.emplace_back("string-past-last-row.gif", codes(2, {4, 1, 6, 7, 8, 9, 5}, 2, 2));
    out.emplace_back("progress-rows-of-a-large-frame.gif", [] {
        // More than 100000 pixels: progress is reported as rows fill.
        std::vector<std::uint8_t> px(std::size_t(330) * 310);
        for (std::size_t i = 0; i < px.size(); ++i) {
            px[i] = std::uint8_t((i / 330 / 40) % 4);
        }
        GifWriter w;
        w.header().screen(330, 310, kFour).descriptor(0, 0, 330, 310, {}, true);
        w.imageData(2, subBlocks(packCodes(giftest::lzwCodes(px, 2), 2))).trailer();
        return w.bytes();
    }());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gif-corpus <seed folder> <fixture folder>\n");
        return 1;
    }
    const QString seeds = QString::fromLocal8Bit(argv[1]);
    const QString fixtureDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(seeds);
    QDir().mkpath(fixtureDir);
    bool ok = true;
    for (const auto& [name, bytes] : giftest::seedCorpus()) {
        ok = write(seeds, name, bytes) && ok;
    }
    for (const auto& [name, bytes] : fixtures()) {
        ok = write(fixtureDir, name, bytes) && ok;
    }
    return ok ? 0 : 1;
}
