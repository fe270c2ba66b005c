#include "core/page_archive.h"
#include "platform/testing/temp_root.h"
#include "player/page_archive.h"

#include <QFile>
#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::VPath;
using platform::testing::TempRoot;

// One archive entry as the export lays it out, written here on its own:
// the name field, the size field (given as text, so tests can damage it)
// and the data.
QByteArray entry(const QByteArray& name, const QByteArray& data,
                 std::optional<QByteArray> sizeText = std::nullopt) {
    QByteArray nameField = name.left(250);
    nameField.append(QByteArray(250 - nameField.size(), '\0'));
    QByteArray sizeField = sizeText.value_or(QByteArray::number(data.size())).left(11);
    sizeField.append(QByteArray(11 - sizeField.size(), '\0'));
    return nameField + sizeField + data;
}

struct ArchiveFixture : ::testing::Test {
    TempRoot root;
    QStringList shown;
    QStringList traced;
    player::PageArchive archive{player::ArchiveEnvironment{
        &root.fs(),
        [](int n) { return QStringLiteral("m%1").arg(n); },
        [this](const QString& text) { shown << text; },
        [this](const QString& path) {
            if (root.fs().isFile(VPath(path)))
                return path;
            shown << QStringLiteral("m59 ") + path;
            return QStringLiteral("0");
        },
        [this](const QString& line) { traced << line; },
    }};

    void open(const QByteArray& bytes) {
        root.writeFile("c/show/IMAGES/1.cds", bytes);
        ASSERT_TRUE(archive.openFile(VPath("C:\\show\\IMAGES\\1.cds")));
        traced.clear();
    }
    // The data of the next entry named name, or "-" when there is none.
    QByteArray next(const QString& name) {
        if (!archive.LocateInArchive(name))
            return "-";
        return archive.ReadEntryData().value_or("?");
    }
    int rewinds() const { return int(traced.count(QStringLiteral("archive seek 0"))); }
};

// The pictures of a page asked for in the order they were written are read
// without going back; one asked for after a later one is found by a single
// wrap-around.
TEST_F(ArchiveFixture, EntriesInOrderNeedNoRewindAndAnEarlierOneWrapsOnce) {
    open(entry("\\a.jpg", "AAAA") + entry("\\b.jpg", "BB") + entry("\\c.jpg", "CCCCCC"));
    EXPECT_EQ(next("\\a.jpg"), "AAAA");
    EXPECT_EQ(next("\\b.jpg"), "BB");
    EXPECT_EQ(next("\\c.jpg"), "CCCCCC");
    EXPECT_EQ(rewinds(), 0);
    EXPECT_EQ(next("\\b.jpg"), "BB");
    EXPECT_EQ(rewinds(), 1);
    EXPECT_TRUE(shown.isEmpty());
}

// The same name twice: each search gives the copy after the last one found.
TEST_F(ArchiveFixture, TheSameNameTwiceGivesTheSecondCopyNext) {
    open(entry("\\a.jpg", "first") + entry("\\x.jpg", "x") + entry("\\a.jpg", "second"));
    EXPECT_EQ(next("\\a.jpg"), "first");
    EXPECT_EQ(next("\\a.jpg"), "second");
    EXPECT_EQ(next("\\a.jpg"), "first");
}

// Names are compared exactly as bytes: another letter case, a longer or
// shorter name and a name outside Windows-1252 are not found, each after
// one pass over the whole archive, and message 41 is shown. A name filling
// the whole field without a terminator is compared whole.
TEST_F(ArchiveFixture, NamesMatchExactlyAndAMissingOneShowsMessage41) {
    const QByteArray full(250, 'n');
    open(entry("\\Photos\\Sea.jpg", "sea") + entry("\\\xe9t\xe9.jpg", "summer") +
         entry(full, "full"));
    struct Case {
        QString name;
        QByteArray expected;
    };
    const Case cases[] = {
        {QStringLiteral("\\Photos\\Sea.jpg"), "sea"},
        {QStringLiteral("\\photos\\sea.jpg"), "-"},
        {QStringLiteral("\\Photos\\Sea.jp"), "-"},
        {QStringLiteral("\\Photos\\Sea.jpg "), "-"},
        {QString::fromUtf8("\\été.jpg"), "summer"},
        {QString::fromUtf8("\\☃.jpg"), "-"},
        {QString(250, u'n'), "full"},
        {QString(249, u'n'), "-"},
    };
    for (const Case& c : cases) {
        shown.clear();
        traced.clear();
        EXPECT_EQ(next(c.name), c.expected) << c.name.toStdString();
        if (c.expected == "-") {
            EXPECT_EQ(shown, QStringList{"m41"}) << c.name.toStdString();
            EXPECT_LE(rewinds(), 1);
        }
    }
}

// A damaged entry ends the archive where it starts: the entries before it
// are read, nothing after it is looked at, and no size larger than the
// bytes left is ever skipped or allocated.
TEST_F(ArchiveFixture, ADamagedEntryEndsTheArchiveThere) {
    const QByteArray good = entry("\\a.jpg", "AAAA");
    struct Case {
        const char* what;
        QByteArray damaged;
        bool last;  // nothing follows the damaged entry
    };
    const Case cases[] = {
        {"eleven nines", entry("\\b.jpg", "BB", QByteArray("99999999999")), false},
        {"a letter after digits", entry("\\b.jpg", "BB", QByteArray("12x")), false},
        {"a blank before the digits", entry("\\b.jpg", "BB", QByteArray(" 2")), false},
        {"no digit", entry("\\b.jpg", "BB", QByteArray("")), false},
        {"a sign", entry("\\b.jpg", "BB", QByteArray("+2")), false},
        {"more than the bytes left", entry("\\b.jpg", "BB", QByteArray("3")), true},
        {"a truncated header", entry("\\b.jpg", "BB").left(200), true},
        {"a truncated size field", entry("\\b.jpg", "BB").left(255), true},
        {"truncated data", entry("\\b.jpg", "BBBB").left(263), true},
    };
    for (const Case& c : cases) {
        open(good + c.damaged + (c.last ? QByteArray() : entry("\\c.jpg", "C")));
        shown.clear();
        EXPECT_EQ(next("\\b.jpg"), "-") << c.what;
        EXPECT_EQ(next("\\a.jpg"), "AAAA") << c.what;
        EXPECT_EQ(next("\\c.jpg"), "-") << c.what;
        EXPECT_EQ(archive.readableBytes(), good.size()) << c.what;
        EXPECT_EQ(shown, (QStringList{"m41", "m41"})) << c.what;
    }
}

// An entry larger than the caller takes is skipped unread; the search goes
// on after it.
TEST_F(ArchiveFixture, AnEntryAboveTheLimitIsNotRead) {
    open(entry("\\big.jpg", QByteArray(100, 'x')) + entry("\\b.jpg", "BB"));
    ASSERT_TRUE(archive.LocateInArchive(QStringLiteral("\\big.jpg")));
    traced.clear();
    EXPECT_EQ(archive.ReadEntryData(99), std::nullopt);
    EXPECT_TRUE(traced.filter(QStringLiteral("archive read 100")).isEmpty());
    EXPECT_EQ(next("\\b.jpg"), "BB");
    EXPECT_EQ(archive.ReadEntryData(), std::nullopt) << "read once only";
}

// The page's archive is found under <ArchiveFolder>\<page>.CDS whatever the
// letter case the export gave it, and is read from a read-only file in a
// read-only folder (a CD-ROM). A missing one leaves message 59 and no
// archive open.
TEST_F(ArchiveFixture, ThePageArchiveOpensReadOnlyAndAMissingOneShowsMessage59) {
    root.writeFile("c/show/IMAGES/3.cds", entry("\\a.jpg", "AAAA"));
    const QString file = root.native("c/show/IMAGES/3.cds");
    const QString folder = root.native("c/show/IMAGES");
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    archive.ArchiveFolder = QStringLiteral("C:\\show\\IMAGES");

    ASSERT_TRUE(archive.OpenPageArchive(3));
    EXPECT_TRUE(archive.ArchiveOpen());
    EXPECT_EQ(next("\\a.jpg"), "AAAA");
    EXPECT_EQ(QFile::permissions(file) & QFile::WriteOwner, 0) << "left as it was";
    EXPECT_TRUE(shown.isEmpty());

    EXPECT_FALSE(archive.OpenPageArchive(4));
    EXPECT_FALSE(archive.ArchiveOpen());
    EXPECT_EQ(shown, QStringList{"m59 C:\\show\\IMAGES\\4.CDS"});
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A medium failing part-way ends the archive where the failing entry
// starts; nothing is given from a half-read entry.
TEST_F(ArchiveFixture, AFailingReadEndsTheArchive) {
    open(entry("\\a.jpg", "AAAA") + entry("\\b.jpg", "BBBB"));
    ASSERT_TRUE(archive.LocateInArchive(QStringLiteral("\\b.jpg")));
    root.fs().failReadsAfter(2);
    EXPECT_EQ(archive.ReadEntryData(), std::nullopt);
    root.fs().failReadsAfter(std::nullopt);
    EXPECT_EQ(archive.readableBytes(), 265);
    EXPECT_EQ(next("\\a.jpg"), "AAAA");
    EXPECT_EQ(next("\\b.jpg"), "-");
}

// The size field on its own: digits up to the first zero, in 64 bits,
// never above the bytes left.
TEST(ArchiveSizeField, IsParsedStrictly) {
    struct Case {
        QByteArray field;
        qint64 bytesLeft;
        std::optional<qint64> size;
    };
    const Case cases[] = {
        {QByteArray("0\0\0\0\0\0\0\0\0\0\0", 11), 0, 0},
        {QByteArray("1234\0x\0\0\0\0\0", 11), 5000, 1234},
        {QByteArray("1234\0x\0\0\0\0\0", 11), 1233, std::nullopt},
        {QByteArray("0000000012\0", 11), 12, 12},
        {QByteArray("99999999999"), qint64(1) << 40, 99999999999},
        {QByteArray("99999999999"), 1000, std::nullopt},
        {QByteArray("12x\0\0\0\0\0\0\0\0", 11), 1000, std::nullopt},
        {QByteArray("-1\0\0\0\0\0\0\0\0\0", 11), 1000, std::nullopt},
        {QByteArray(11, '\0'), 1000, std::nullopt},
        {QByteArray(11, ' '), 1000, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(core::ParseArchiveSize(c.field, c.bytesLeft), c.size) << c.field.toStdString();
    }
    EXPECT_EQ(core::kArchiveHeaderBytes, 261);
}

}  // namespace
