// The element pack: order, dropped records, runs of pages, keywords, and an
// unpack that trusts nothing in the file.
#include "core/element_pack.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/errors.h"
#include "platform/testing/temp_root.h"
#include "support/record_samples.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace core;
using coretest::element;
using core::TElementRecord;
using core::TPackedElementRecord;
using core::TPageRecord;
using platform::VPath;

namespace {

// The three messages the pack routines show.
core::LangTable packLang() {
    QStringList lines;
    for (int i = 0; i <= 18; ++i) lines << QString::number(i) + u',';
    lines[3] = QStringLiteral("3,is missing.");
    lines[9] = QStringLiteral("9,The project holds no page.");
    lines[18] = QStringLiteral("18,The presentation holds no element.");
    return core::LangTable(lines);
}

struct PackFixture {
    platform::testing::TempRoot root;
    core::LangTable lang = packLang();
    QStringList messages;
    PackEnvironment env{root.fs(), lang, [this](const QString& t) { messages << t; }};

    PackFixture() {
        root.writeFile("c/w/.keep", "");
        root.fs().deleteFile(VPath("C:\\w\\.keep"));
    }

    VPath w(const QString& name) const { return VPath("C:\\w\\" + name); }
    void writePages(const std::vector<TPageRecord>& pages) {
        core::writeRecordFile(root.fs(), w("PAGES.TAE"), pages);
    }
    void writeJournal(const QString& name, const std::vector<TElementRecord>& records) {
        core::writeRecordFile(root.fs(), w(name), records);
    }
    std::vector<TElementRecord> journal(const QString& name) {
        auto all = core::readRecordFile<TElementRecord>(root.fs(), w(name));
        if (!all.empty()) all.erase(all.begin());
        return all;
    }
    // The pack's records after record 0.
    std::vector<TPackedElementRecord> packRecords(const QString& name = "p.OVP") {
        auto all = core::readRecordFile<TPackedElementRecord>(root.fs(), w(name));
        if (!all.empty()) all.erase(all.begin());
        return all;
    }
    void writePack(const std::vector<TPackedElementRecord>& records, const QByteArray& tail = {}) {
        core::writeRecordFile(root.fs(), w("p.OVP"), records);
        if (!tail.isEmpty()) {
            QFile f(root.native("c/w/p.OVP"));
            f.open(QIODevice::Append);
            f.write(tail);
        }
    }
    bool pack() { return PackPresentation(env, w("PAGES.TAE"), w("p.OVP"), VPath("C:\\w")); }
    bool unpack(UnpackReport* report = nullptr) {
        return UnpackPresentation(env, w("p.OVP"), VPath("C:\\w\\out"), report);
    }
    bool unpackAsPlayer(UnpackReport* report = nullptr) {
        return UnpackPresentation(env, w("p.OVP"), VPath("C:\\w\\out"),
                                  UnpackOptions::player(), report);
    }
};

TPackedElementRecord packed(int page, const TElementRecord& e) {
    TPackedElementRecord p;
    p.Element = e;
    p.PageNumber = page;
    return p;
}

std::vector<QString> names(const std::vector<TPackedElementRecord>& records) {
    std::vector<QString> out;
    for (const auto& r : records) out.push_back(QString::number(r.PageNumber) + ":" + r.Element.FileName);
    return out;
}

std::vector<QString> names(const std::vector<TElementRecord>& records) {
    std::vector<QString> out;
    for (const auto& r : records) out.push_back(r.FileName);
    return out;
}

}  // namespace

TEST(ElementPack, PagesInTableOrderWithoutDeletedPagesOrFreeRecords) {
    PackFixture f;
    f.writePages({{5, "five"}, {1, "one"}, {2, " "}, {3, "three"}, {4, "no journal"}});
    TElementRecord freeByKind = element(4, 2, "\\img\\gone.jpg");
    freeByKind.Kind = 0;
    f.writeJournal("5.Jou", {element(3, 1, "\\img\\bg5.jpg"), freeByKind,
                             element(30, 1, ""), element(31, 2, "Hello")});
    f.writeJournal("1.jou", {element(1, 1, "\\snd\\a.wav")});
    f.writeJournal("2.Jou", {element(3, 1, "\\img\\deleted.jpg")});  // deleted page
    f.writeJournal("3.JOU", {element(50, 3, "Zone 1")});              // any letter case
    ASSERT_TRUE(f.pack());
    EXPECT_EQ(names(f.packRecords()),
              (std::vector<QString>{"5:\\img\\bg5.jpg", "5:Hello", "1:\\snd\\a.wav", "3:Zone 1"}));
    EXPECT_TRUE(f.messages.isEmpty());
    EXPECT_FALSE(f.root.fs().exists(f.w("p.PMG")));  // no keywords, no keyword file
}

TEST(ElementPack, PackedRecordsCarryNoDataInPaddingOrReservedBytes) {
    PackFixture f;
    f.writePages({{7, "seven"}});
    TElementRecord e = element(30, 2, "Text");
    e.Pause = 0.5;
    auto bytes = e.toBytes();
    bytes[390] = bytes[391] = bytes[711] = 0xAA;
    for (int i = 716; i < 720; ++i) bytes[i] = 0xBB;
    QByteArray journal(952, '\0');
    journal += QByteArray(reinterpret_cast<const char*>(bytes.data()), 952);
    f.root.writeFile("c/w/7.Jou", journal);
    ASSERT_TRUE(f.pack());
    const QByteArray pack = f.root.readFile("c/w/p.OVP");
    ASSERT_EQ(pack.size(), 2 * 960);
    EXPECT_EQ(pack.left(960), QByteArray(960, '\0'));
    const char* r = pack.constData() + 960;
    for (int i : {390, 391, 711, 716, 717, 718, 719, 956, 957, 958, 959}) {
        EXPECT_EQ(r[i], '\0') << "byte " << i;
    }
    const auto decoded = TPackedElementRecord::decode(reinterpret_cast<const std::uint8_t*>(r));
    EXPECT_EQ(decoded.PageNumber, 7);
    EXPECT_EQ(decoded.Element, e);
}

TEST(ElementPack, AnEmptyPageTablePacksNothingAndSaysSo) {
    PackFixture f;
    f.writePages({});
    f.root.writeFile("c/w/MOTS.PMG", QByteArray(353 * 2, 'k'));
    f.root.writeFile("c/w/p.OVP", "old pack");
    EXPECT_FALSE(f.pack());
    EXPECT_EQ(f.messages, QStringList{f.lang.text(9)});
    EXPECT_EQ(f.root.readFile("c/w/p.OVP"), QByteArray());
    EXPECT_FALSE(f.root.fileExists("c/w/p.PMG"));
}

TEST(ElementPack, KeywordsTravelBesideThePackBothWays) {
    PackFixture f;
    f.writePages({{1, "one"}});
    f.writeJournal("1.Jou", {element(3, 1, "\\a.jpg")});
    const QByteArray keywords = QByteArray(353, '\0') + QByteArray(353, 'k');
    f.root.writeFile("c/w/MOTS.PMG", keywords);
    ASSERT_TRUE(f.pack());
    EXPECT_EQ(f.root.readFile("c/w/p.PMG"), keywords);
    f.root.writeFile("c/w/out/.keep", "");
    ASSERT_TRUE(f.unpack());
    EXPECT_EQ(f.root.readFile("c/w/out/MOTS.PMG"), keywords);

    // Without a keyword file beside the pack, none is made.
    f.root.fs().deleteFile(f.w("p.PMG"));
    f.root.fs().deleteFile(VPath("C:\\w\\out\\MOTS.PMG"));
    ASSERT_TRUE(f.unpack());
    EXPECT_FALSE(f.root.fileExists("c/w/out/MOTS.PMG"));
}

TEST(ElementPack, ALaterRunOfAPageReplacesTheEarlierOne) {
    PackFixture f;
    TElementRecord blank = element(4, 1, "");
    f.writePack({packed(3, element(3, 1, "first run A")), packed(3, element(4, 1, "first run B")),
                 packed(5, element(3, 1, "five")),
                 packed(9, blank),  // a free record does not break the run of 5
                 packed(5, element(4, 2, "five again")),
                 packed(3, element(3, 2, "last run"))});
    f.root.writeFile("c/w/out/.keep", "");
    UnpackReport report;
    ASSERT_TRUE(f.unpack(&report));
    EXPECT_EQ(names(f.journal("out\\3.Jou")), (std::vector<QString>{"last run"}));
    EXPECT_EQ(names(f.journal("out\\5.Jou")), (std::vector<QString>{"five", "five again"}));
    EXPECT_FALSE(f.root.fs().exists(f.w("out\\9.Jou")));
    for (const char* page : {"3", "5"}) {
        EXPECT_EQ(f.root.readFile(QString("c/w/out/%1.ACT").arg(page)),
                  f.root.readFile(QString("c/w/out/%1.Jou").arg(page)));
    }
    EXPECT_EQ(report.pages, 2);
    EXPECT_EQ(report.elements, 3);
}

TEST(ElementPack, AnEmptyPackUnpacksToNothing) {
    PackFixture f;
    f.root.writeFile("c/w/p.OVP", "");
    f.root.writeFile("c/w/p.PMG", QByteArray(706, 'k'));
    f.root.writeFile("c/w/out/.keep", "");
    EXPECT_TRUE(f.unpack());
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")), QStringList{".keep"});
    EXPECT_TRUE(f.messages.isEmpty());
}

TEST(ElementPack, AMissingPackIsToldWithItsPath) {
    PackFixture f;
    f.root.writeFile("c/w/out/.keep", "");
    EXPECT_FALSE(f.unpack());
    EXPECT_EQ(f.messages, QStringList{"C:\\w\\p.OVP " + f.lang.text(3)});
}

// The unpack trusts nothing: a page number that is not positive, a partial
// record at the end, a length byte past its field's capacity.
TEST(ElementPack, UnpackSkipsBadPagesAndIgnoresAPartialTail) {
    PackFixture f;
    TPackedElementRecord longName = packed(2, element(30, 1, "x"));
    f.writePack({packed(0, element(3, 1, "page zero")), packed(-4, element(3, 1, "negative")),
                 packed(2, element(3, 1, "good")), longName},
                QByteArray(500, 'z'));
    // The text record's Transition says 255 characters.
    {
        QFile file(f.root.native("c/w/p.OVP"));
        file.open(QIODevice::ReadWrite);
        file.seek(4 * 960 + 8);
        file.write("\xff", 1);
    }
    f.root.writeFile("c/w/out/.keep", "");
    UnpackReport report;
    ASSERT_TRUE(f.unpack(&report));
    EXPECT_EQ(report.skipped, 2);
    EXPECT_EQ(report.trailingBytes, 500);
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")),
              (QStringList{".keep", "2.ACT", "2.Jou"}));
    EXPECT_EQ(f.root.readFile("c/w/out/2.Jou").size(), 3 * 952);
    EXPECT_EQ(static_cast<unsigned char>(f.root.readFile("c/w/out/2.Jou").at(2 * 952 + 8)), 100);
}

// A pack on a medium that fails part-way (a scratched CD, a stick pulled
// out) raises a file error before any journal is written; it never takes
// the program down, as a file mapped into memory would.
TEST(ElementPack, AReadErrorInThePackRaisesAndWritesNothing) {
    PackFixture f;
    std::vector<TPackedElementRecord> records;
    for (int i = 0; i < 3000; ++i) records.push_back(packed(1 + i % 7, element(3, 1, "p")));
    f.writePack(records);
    f.root.writeFile("c/w/out/.keep", "");
    f.root.fs().failReadsAfter(960 * 2000);
    EXPECT_THROW(f.unpack(), platform::FileError);
    f.root.fs().failReadsAfter(std::nullopt);
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")), QStringList{".keep"});
    ASSERT_TRUE(f.unpack());
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")).size(), 1 + 7 * 2);
}

TEST(ElementPack, NothingIsWrittenOutsideTheFolder) {
    PackFixture f;
    f.root.writeFile("c/outside/victim", "precious");
    f.root.writeFile("c/w/out/.keep", "");
    ASSERT_TRUE(QFile::link(f.root.native("c/outside/victim"), f.root.native("c/w/out/3.Jou")));
    ASSERT_TRUE(QFile::link(f.root.native("c/outside/new"), f.root.native("c/w/out/3.act")));
    f.writePack({packed(3, element(3, 1, "a"))});
    ASSERT_TRUE(f.unpack());
    EXPECT_EQ(f.root.readFile("c/outside/victim"), "precious");
    EXPECT_FALSE(f.root.fileExists("c/outside/new"));
    EXPECT_FALSE(QFileInfo(f.root.native("c/w/out/3.Jou")).isSymLink());
    EXPECT_EQ(names(f.journal("out\\3.Jou")), (std::vector<QString>{"a"}));
    // The existing spelling is reused: no second file differing in case.
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")),
              (QStringList{".keep", "3.act", "3.Jou"}));
}

TEST(ElementPack, APageWithoutElementsLeavesNoFilesAndRoundTripsAreByteExact) {
    PackFixture f;
    f.writePages({{1, "one"}, {2, "empty"}, {3, "three"}});
    TElementRecord text = element(30, 2, "Bonjour, \"monde\"");
    text.Text = "Arial,Gras,24";
    text.Pause = 1.25;
    text.Colour1 = 0x00FF00;
    f.writeJournal("1.Jou", {element(3, 1, "\\a.jpg"), text});
    f.writeJournal("2.Jou", {});
    f.writeJournal("3.Jou", {element(1, 1, "\\s.wav")});
    ASSERT_TRUE(f.pack());
    f.root.writeFile("c/w/out/.keep", "");
    ASSERT_TRUE(f.unpack());
    EXPECT_EQ(f.root.readFile("c/w/out/1.Jou"), f.root.readFile("c/w/1.Jou"));
    EXPECT_EQ(f.root.readFile("c/w/out/3.Jou"), f.root.readFile("c/w/3.Jou"));
    EXPECT_FALSE(f.root.fileExists("c/w/out/2.Jou"));
    EXPECT_FALSE(f.root.fileExists("c/w/out/2.ACT"));
}

TEST(ElementPack, UnpackingIntoAMissingFolderRaises) {
    PackFixture f;
    f.writePack({packed(1, element(3, 1, "a"))});
    EXPECT_THROW(f.unpack(), platform::FileError);
}

TEST(ElementPack, TheKeywordFileDropsTheLastFourCharacters) {
    EXPECT_EQ(KeywordFileOfPack(VPath("D:\\work\\show.OVP")).text(), "D:\\work\\show.PMG");
    EXPECT_EQ(KeywordFileOfPack(VPath("D:\\work\\show.x")).text(), "D:\\work\\sh.PMG");
}

// The player's unpack writes the journals alone: no element files, no
// keyword file, and the same journals as the tool's unpack.
TEST(ElementPack, ThePlayersUnpackWritesTheJournalsAlone) {
    PackFixture f;
    f.writePack({packed(2, element(3, 1, "two A")), packed(2, element(30, 2, "two B")),
                 packed(7, element(50, 1, "seven"))});
    f.root.writeFile("c/w/p.PMG", QByteArray(706, 'k'));
    f.root.writeFile("c/w/out/.keep", "");
    ASSERT_TRUE(f.unpack());
    const QByteArray toolJournal = f.root.readFile("c/w/out/2.Jou");
    for (const char* name : {"2.Jou", "2.ACT", "7.Jou", "7.ACT", "MOTS.PMG"}) {
        f.root.fs().deleteFile(VPath(QString("C:\\w\\out\\") + name));
    }

    UnpackReport report;
    ASSERT_TRUE(f.unpackAsPlayer(&report));
    EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")),
              (QStringList{".keep", "2.Jou", "7.Jou"}));
    EXPECT_EQ(f.root.readFile("c/w/out/2.Jou"), toolJournal);
    EXPECT_EQ(names(f.journal("out\\2.Jou")), (std::vector<QString>{"two A", "two B"}));
    EXPECT_EQ(report.pages, 2);
    EXPECT_EQ(report.elements, 3);
    EXPECT_TRUE(f.messages.isEmpty());
}

// A pack file without a single record: success for the tool, message 18 and
// failure for the player; neither writes anything.
TEST(ElementPack, AnEmptyPackFailsOnlyThePlayersUnpack) {
    struct Case {
        const char* name;
        QByteArray pack;
        bool player;
        bool result;
        QStringList messages;
    };
    const QString empty = QStringLiteral("The presentation holds no element.");
    const Case cases[] = {
        {"tool, empty file", "", false, true, {}},
        {"player, empty file", "", true, false, {empty}},
        {"player, a partial record", QByteArray(959, 'x'), true, false, {empty}},
        {"player, record 0 alone", QByteArray(960, '\0'), true, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackFixture f;
        f.root.writeFile("c/w/p.OVP", c.pack);
        f.root.writeFile("c/w/p.PMG", QByteArray(353, 'k'));
        f.root.writeFile("c/w/out/.keep", "");
        EXPECT_EQ(c.player ? f.unpackAsPlayer() : f.unpack(), c.result);
        EXPECT_EQ(f.messages, c.messages);
        EXPECT_EQ(f.root.fs().listFiles(VPath("C:\\w\\out")), QStringList{".keep"});
    }
}
