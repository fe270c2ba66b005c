#include "core/records.h"
#include "core/typed_file.h"
#include "platform/errors.h"
#include "platform/testing/temp_root.h"

#include <gtest/gtest.h>

using namespace core;
using platform::VPath;
using platform::testing::TempRoot;

TEST(TypedFile, AMissingFileIsCreatedEmptyAndTheFirstRecordGoesAtIndexOne) {
    TempRoot root;
    TypedFile<TElementRecord> f;
    f.open(root.fs(), VPath("C:\\1.ACT"));
    EXPECT_TRUE(root.fileExists("c/1.ACT"));
    EXPECT_EQ(f.size(), 0);
    TElementRecord r;
    r.Kind = 5;
    r.FileName = "\\a.jpg";
    EXPECT_EQ(f.append(r), 1);
    EXPECT_EQ(f.size(), 2);
    EXPECT_EQ(f.read(0).Kind, 0);  // never written, reads as zero bytes
    EXPECT_TRUE(f.read(0).isFree());
    EXPECT_EQ(f.read(1), r);
    EXPECT_EQ(f.append(r), 2);
    EXPECT_THROW(f.read(3), platform::FileError);
}

TEST(TypedFile, APartialRecordAtTheEndIsNotARecord) {
    TempRoot root;
    root.writeFile("c/PAGES.TAE", QByteArray(208 * 2 + 100, '\0'));
    TypedFile<TPageRecord> f;
    f.open(root.fs(), VPath("C:\\pages.tae"));
    EXPECT_EQ(f.size(), 2);
    EXPECT_THROW(f.read(2), platform::FileError);
    // The next record overwrites the partial tail.
    EXPECT_EQ(f.append(TPageRecord{1, "one"}), 2);
    EXPECT_EQ(root.readFile("c/PAGES.TAE").size(), 208 * 3);
}

TEST(TypedFile, AFileWithOnlyRecordZeroIsEmpty) {
    TempRoot root;
    root.writeFile("c/1.ACT", QByteArray(952, '\0'));
    TypedFile<TElementRecord> f;
    f.open(root.fs(), VPath("C:\\1.act"));
    EXPECT_TRUE(f.readAll().empty());
    EXPECT_EQ(f.appendIndex(), 1);
}

TEST(TypedFile, RewriteAndWholeFileHelpers) {
    TempRoot root;
    std::vector<TKeywordRecord> words = {{"a", "1", ""}, {"b", "2", "3"}};
    writeRecordFile(root.fs(), VPath("C:\\MOTS.PMG"), words);
    EXPECT_EQ(root.readFile("c/MOTS.PMG").size(), 353 * 3);
    auto all = readRecordFile<TKeywordRecord>(root.fs(), VPath("C:\\mots.pmg"));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].isFree());
    EXPECT_EQ(all[2], words[1]);

    TypedFile<TKeywordRecord> f;
    f.open(root.fs(), VPath("C:\\MOTS.PMG"));
    f.rewrite({words[1]});
    EXPECT_EQ(f.size(), 2);
    EXPECT_EQ(f.read(1), words[1]);
}

// An open file rewritten in place holds the bytes a whole-file write gives,
// whatever it held before; with no records it is left empty.
TEST(TypedFile, RewriteLeavesTheBytesOfAWholeFileWrite) {
    TempRoot root;
    std::vector<TKeywordRecord> words = {{"a", "1", ""}, {"b", "2", "3"}, {"c", "", "4"}};
    writeRecordFile(root.fs(), VPath("C:\\WHOLE.PMG"), words);
    root.writeFile("c/MOTS.PMG", QByteArray(353 * 5 + 7, '\x7F'));
    TypedFile<TKeywordRecord> f;
    f.open(root.fs(), VPath("C:\\MOTS.PMG"));
    f.rewrite(words);
    EXPECT_EQ(root.readFile("c/MOTS.PMG"), root.readFile("c/WHOLE.PMG"));
    EXPECT_EQ(f.readAll(), words);
    f.rewrite({});
    EXPECT_EQ(root.readFile("c/MOTS.PMG"), QByteArray());
    EXPECT_TRUE(f.readAll().empty());
}
