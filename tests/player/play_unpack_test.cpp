// A presentation put into the player's work folder for a normal run.
#include "player/play_unpack.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/testing/temp_root.h"
#include "record_samples.h"

#include <gtest/gtest.h>

using core::TPackedElementRecord;
using platform::VPath;

namespace {

core::LangTable unpackLang() {
    QStringList lines;
    for (int i = 0; i <= 19; ++i)
        lines << QString::number(i) + u',';
    lines[3] = "3,cannot be found.";
    lines[16] = "16,The elements could not be loaded.";
    lines[18] = "18,The presentation holds no element.";
    return core::LangTable(lines);
}

struct UnpackFixture {
    platform::testing::TempRoot root;
    core::LangTable lang = unpackLang();
    QStringList messages;
    core::PackEnvironment env{root.fs(), lang, [this](const QString& t) { messages << t; }};
    VPath pack{"C:\\shows\\demo.OVP"};
    VPath player{"C:\\player"};

    UnpackFixture() { root.writeFile("c/shows/.keep", ""); }

    void writePack(const std::vector<TPackedElementRecord>& records) {
        core::writeRecordFile(root.fs(), pack, records);
    }
    bool unpack() { return player::UnpackForPlay(env, pack, player); }
};

TPackedElementRecord packed(int page, const core::TElementRecord& e) {
    TPackedElementRecord p;
    p.Element = e;
    p.PageNumber = page;
    return p;
}

}  // namespace

// Journals of (n + 1) x 952 bytes, record 0 zero, the pack's element parts
// in order; no element files; the keyword file and pages.tae beside them;
// what an earlier run left is gone.
TEST(PlayUnpack, ANormalRunUnpacksTheJournalsAlone) {
    UnpackFixture f;
    const std::vector<TPackedElementRecord> records = {
        packed(1, coretest::element(3, 1, "\\a.jpg")), packed(1, coretest::element(30, 2, "text")),
        packed(1, coretest::element(50, 2, "zone")), packed(2, coretest::element(4, 1, "\\b.jpg"))};
    f.writePack(records);
    f.root.writeFile("c/shows/demo.PMG", QByteArray(353 * 2, 'k'));
    f.root.writeFile("c/player/base/9.Jou", "old run");
    f.root.writeFile("c/player/base/9.ACT", "old run");

    ASSERT_TRUE(f.unpack());
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\player\\base")),
              (QStringList{"1.Jou", "2.Jou", "MOTS.PMG", "pages.tae"}));
    const QByteArray packBytes = f.root.readFile("c/shows/demo.OVP");
    EXPECT_EQ(f.root.readFile("c/player/base/pages.tae"), packBytes);
    EXPECT_EQ(f.root.readFile("c/player/base/MOTS.PMG"), QByteArray(353 * 2, 'k'));
    const QByteArray one = f.root.readFile("c/player/base/1.Jou");
    ASSERT_EQ(one.size(), 4 * 952);
    EXPECT_EQ(one.left(952), QByteArray(952, '\0'));
    for (int i = 0; i < 3; ++i) {
        const auto expected = records[size_t(i)].Element.toBytes();
        EXPECT_EQ(one.mid((i + 1) * 952, 952),
                  QByteArray(reinterpret_cast<const char*>(expected.data()), 952))
            << i;
    }
    EXPECT_EQ(f.root.readFile("c/player/base/2.Jou").size(), 2 * 952);
}

// The failure chains of the unpack: the unpack's own message, then 16.
TEST(PlayUnpack, AMissingOrEmptyPackIsToldThenMessage16) {
    {
        UnpackFixture f;
        EXPECT_FALSE(f.unpack());
        EXPECT_EQ(f.messages, (QStringList{"C:\\player\\base\\pages.tae cannot be found.",
                                           "The elements could not be loaded."}));
        EXPECT_TRUE(f.root.fs().isDir(VPath("C:\\player\\base")));
    }
    {
        UnpackFixture f;
        f.root.writeFile("c/shows/demo.OVP", "");
        f.root.writeFile("c/player/base/3.Jou", "old run");
        EXPECT_FALSE(f.unpack());
        EXPECT_EQ(f.messages, (QStringList{"The presentation holds no element.",
                                           "The elements could not be loaded."}));
        EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\player\\base")), QStringList{"pages.tae"});
    }
}
