#include "platform/testing/fixture_table.h"
#include "platform/testing/temp_root.h"
#include "player/page_archive.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// Every archive that once crashed or misread in the reader, kept under
// tests/player/fixtures/fuzz and named after the fault, with what the
// reader makes of it.
namespace {

struct Fixture {
    const char* file;
    qint64 readableBytes;          // where the readable archive ends
    std::vector<const char*> found;  // the names found, in the file's order
    std::vector<const char*> missing;
};

const Fixture kFixtures[] = {
    {"size-beyond-file.cds", 265, {"\\a.jpg"}, {"\\b.jpg"}},
    {"size-with-letter.cds", 265, {"\\a.jpg"}, {"\\b.jpg", "\\c.jpg"}},
    {"header-cut-short.cds", 265, {"\\a.jpg"}, {"\\b.jpg"}},
};

QString fixtureDir() {
    return QDir(platform::testing::sourceDir()).filePath("tests/player/fixtures/fuzz");
}

TEST(ArchiveFuzzRegressions, EveryFixtureReadsAsExpected) {
    for (const Fixture& f : kFixtures) {
        QFile file(QDir(fixtureDir()).filePath(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.file;
        platform::testing::TempRoot root;
        root.writeFile("c/1.cds", file.readAll());
        int messages = 0;
        player::PageArchive archive(player::ArchiveEnvironment{
            &root.fs(), [](int n) { return QString::number(n); },
            [&messages](const QString&) { ++messages; }, {}, {}});
        ASSERT_TRUE(archive.openFile(platform::VPath("C:\\1.cds")));
        for (const char* name : f.found) {
            EXPECT_TRUE(archive.LocateInArchive(QString::fromLatin1(name))) << f.file << name;
            EXPECT_TRUE(archive.ReadEntryData().has_value()) << f.file << name;
        }
        for (const char* name : f.missing) {
            EXPECT_FALSE(archive.LocateInArchive(QString::fromLatin1(name))) << f.file << name;
        }
        EXPECT_EQ(messages, int(f.missing.size())) << f.file;
        EXPECT_EQ(archive.readableBytes(), f.readableBytes) << f.file;
    }
}

TEST(ArchiveFuzzRegressions, EveryFixtureFileIsInTheTable) {
    platform::testing::ExpectEveryFixtureInTable(fixtureDir(), kFixtures);
}

}  // namespace
