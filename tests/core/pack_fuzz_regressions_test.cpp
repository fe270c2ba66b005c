// Hostile element packs, kept under tests/core/fixtures/fuzz and named after
// what is wrong with them, unpacked the way the fuzz target does it, with
// what the unpack must report; and the pack made again from what it wrote
// unpacks to the same journals.
#include "core/element_pack.h"
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/testing/fixture_table.h"
#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using platform::VPath;

struct Fixture {
    const char* file;
    int pages;
    int elements;
    int skipped;
    qint64 trailingBytes;
};

const Fixture kFixtures[] = {
    {"page-numbers-at-the-int-limits.ovp", 1, 2, 2, 0},
    {"cut-inside-a-record.ovp", 1, 1, 0, 500},
    {"lengths-past-every-capacity.ovp", 1, 1, 0, 0},
};

QString fixtureDir() {
    return QDir(platform::testing::sourceDir()).filePath("tests/core/fixtures/fuzz");
}

}  // namespace

TEST(PackFuzzRegressions, EveryFixtureUnpacksAsExpectedAndRoundTrips) {
    for (const Fixture& f : kFixtures) {
        QFile file(QDir(fixtureDir()).filePath(f.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.file;
        platform::testing::TempRoot root;
        root.writeFile("c/in/p.OVP", file.readAll());
        root.writeFile("c/out/.keep", "");
        root.writeFile("c/again/.keep", "");
        const core::LangTable lang;
        const core::PackEnvironment env{root.fs(), lang, {}};
        core::UnpackReport report;
        ASSERT_TRUE(core::UnpackPresentation(env, VPath("C:\\in\\p.OVP"), VPath("C:\\out"), &report))
            << f.file;
        EXPECT_EQ(report.pages, f.pages) << f.file;
        EXPECT_EQ(report.elements, f.elements) << f.file;
        EXPECT_EQ(report.skipped, f.skipped) << f.file;
        EXPECT_EQ(report.trailingBytes, f.trailingBytes) << f.file;

        std::vector<core::TPageRecord> pages;
        for (const QString& name : root.fs().listFiles(VPath("C:\\out"), {"*.Jou"})) {
            pages.push_back({name.chopped(4).toInt(), "page"});
            const auto records = core::readRecordFile<core::TElementRecord>(
                root.fs(), VPath("C:\\out").child(name));
            for (size_t i = 1; i < records.size(); ++i) {
                // Every length within its field, read back as stored.
                EXPECT_LE(records[i].FileName.size(), 249) << f.file;
            }
        }
        core::writeRecordFile(root.fs(), VPath("C:\\out\\PAGES.TAE"), pages);
        core::PackPresentation(env, VPath("C:\\out\\PAGES.TAE"), VPath("C:\\out\\q.OVP"),
                               VPath("C:\\out"));
        ASSERT_TRUE(core::UnpackPresentation(env, VPath("C:\\out\\q.OVP"), VPath("C:\\again")));
        for (const QString& name : root.fs().listFiles(VPath("C:\\out"), {"*.Jou"})) {
            EXPECT_EQ(root.readFile("c/again/" + name), root.readFile("c/out/" + name))
                << f.file << " " << name.toStdString();
        }
    }
}

TEST(PackFuzzRegressions, EveryFixtureFileIsInTheTable) {
    platform::testing::ExpectEveryFixtureInTable(fixtureDir(), kFixtures);
}
