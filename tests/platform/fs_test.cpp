#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;
using platform::testing::TempRoot;

TEST(FileSystem, NamesMatchWithoutRegardToCase) {
    TempRoot root;
    root.writeFile("c/Prog/BASE/PAGES.TAE", "x");
    root.writeFile("c/Prog/base2/Mixed/File.Txt", "y");
    struct Case {
        const char* lookup;
        const char* hit;  // relative to the root, or nullptr
    };
    for (const Case c : {Case{"C:\\prog\\base\\pages.tae", "c/Prog/BASE/PAGES.TAE"},
                         Case{"c:\\PROG\\BASE\\PAGES.TAE", "c/Prog/BASE/PAGES.TAE"},
                         Case{"C:\\prog\\BASE2\\mixed\\FILE.TXT", "c/Prog/base2/Mixed/File.Txt"},
                         Case{"C:\\prog\\base\\absent.tae", nullptr},
                         Case{"C:/Prog/BASE/pages.tae", "c/Prog/BASE/PAGES.TAE"}}) {
        const auto n = root.fs().resolve(VPath(QString::fromUtf8(c.lookup)));
        if (!c.hit) {
            EXPECT_FALSE(n.has_value()) << c.lookup;
        } else {
            ASSERT_TRUE(n.has_value()) << c.lookup;
            EXPECT_EQ(n->str(), root.native(QString::fromUtf8(c.hit)));
        }
    }
}

// ".." folds before the drive table is asked, and one at the root of a drive
// stays there: no path reaches a file outside every drive, and ".." out of an
// aliased folder lands on the drive, not beside the alias's native folder.
TEST(FileSystem, DotDotNeverClimbsAboveTheRootOfADrive) {
    TempRoot root;
    root.writeFile("config/secret.txt", "outside every drive");
    root.writeFile("cache/x.txt", "beside the alias's folder");
    root.writeFile("c/x.txt", "x");
    root.writeFile("c/d/y.txt", "y");
    root.writeFile("cache/tempkelv/base/1.jou", "j");
    struct Case {
        const char* lookup;
        const char* hit;  // relative to the root, or nullptr
    };
    for (const Case c : {Case{"C:\\..\\config\\secret.txt", nullptr},
                         Case{"C:\\..\\..\\x.txt", "c/x.txt"},
                         Case{"C:\\tempkelv\\..\\x.txt", "c/x.txt"},
                         Case{"C:\\d\\.\\..\\D\\Y.TXT", "c/d/y.txt"},
                         Case{"C:\\d\\..\\tempkelv\\BASE\\.\\1.jou", "cache/tempkelv/base/1.jou"},
                         Case{"C:\\d\\..\\..", "c"}}) {
        const auto n = root.fs().resolve(VPath(QString::fromUtf8(c.lookup)));
        if (!c.hit) {
            EXPECT_FALSE(n.has_value()) << c.lookup;
        } else {
            ASSERT_TRUE(n.has_value()) << c.lookup;
            EXPECT_EQ(n->str(), root.native(QString::fromUtf8(c.hit))) << c.lookup;
        }
    }
    root.fs().makePath(VPath("C:\\..\\escaped"));
    EXPECT_TRUE(QFileInfo(root.native("c/escaped")).isDir());
    EXPECT_FALSE(root.fileExists("escaped"));
    root.fs().writeAllAtomic(VPath("C:\\..\\..\\new.txt"), "n");
    EXPECT_EQ(root.readFile("c/new.txt"), "n");
    EXPECT_FALSE(root.fileExists("new.txt"));
}

TEST(FileSystem, TwoNamesDifferingInCaseExactWinsElseFirstInByteOrder) {
    TempRoot root;
    root.writeFile("c/d/a.jpg", "lower");
    root.writeFile("c/d/A.JPG", "upper");
    EXPECT_EQ(root.fs().resolve(VPath("C:\\d\\a.jpg"))->fileName(), "a.jpg");
    EXPECT_EQ(root.fs().resolve(VPath("C:\\d\\A.JPG"))->fileName(), "A.JPG");
    EXPECT_EQ(root.fs().resolve(VPath("C:\\d\\A.jpg"))->fileName(), "A.JPG");  // 'A' < 'a'
}

// What a program or document path is handed to the desktop as: the existing
// spelling when there is one, else the names as written.
TEST(FileSystem, NativeOfPrefersTheExistingSpelling) {
    TempRoot root;
    root.writeFile("c/Prog/Show.exe", "elf");
    root.fs().setCurrentFolder(VPath("C:\\prog"));
    struct Case {
        const char* path;
        const char* native;  // relative to the root, or nullptr
    };
    for (const Case c : {Case{"C:\\PROG\\SHOW.EXE", "c/Prog/Show.exe"},
                         Case{"show.exe", "c/Prog/Show.exe"},
                         Case{"C:\\PROG\\Missing.exe", "c/PROG/Missing.exe"},
                         Case{"\\New\\a.txt", "c/New/a.txt"},
                         Case{"K:\\x.exe", nullptr}}) {
        const auto n = root.fs().nativeOf(VPath(QString::fromUtf8(c.path)));
        if (!c.native) {
            EXPECT_FALSE(n.has_value()) << c.path;
        } else {
            ASSERT_TRUE(n.has_value()) << c.path;
            EXPECT_EQ(n->str(), root.native(QString::fromUtf8(c.native))) << c.path;
        }
    }
}

TEST(FileSystem, CreatingReusesAnExistingSpelling) {
    TempRoot root;
    root.writeFile("c/base/Pages.Tae", "old");
    root.fs().writeAllAtomic(VPath("C:\\BASE\\PAGES.TAE"), "new");
    EXPECT_EQ(root.readFile("c/base/Pages.Tae"), "new");
    EXPECT_FALSE(root.fileExists("c/base/PAGES.TAE"));
    EXPECT_THROW(root.fs().resolveForCreate(VPath("C:\\nofolder\\x")), FileError);
}

TEST(FileSystem, RelativeAndDriveLessPathsUseTheCurrentFolder) {
    TempRoot root;
    root.addDrive(u'D', DriveKind::Fixed);
    root.writeFile("drive-d/pres/images/a.jpg", "a");
    root.fs().setCurrentFolder(VPath("D:\\pres"));
    EXPECT_EQ(root.fs().absolute(VPath("images\\a.jpg")).text(), "D:\\pres\\images\\a.jpg");
    EXPECT_TRUE(root.fs().exists(VPath("images\\A.JPG")));
    EXPECT_TRUE(root.fs().exists(VPath("\\pres\\images\\a.jpg")));
}

TEST(FileSystem, ListsFilesByMaskSortedWithoutCase) {
    TempRoot root;
    for (const char* n : {"b.JPG", "a.jpg", "C.bmp", "d.txt", ".hidden.jpg"}) {
        root.writeFile(QStringLiteral("c/f/") + n, "x");
    }
    root.writeFile("c/f/sub/e.jpg", "x");
    EXPECT_EQ(root.fs().listFiles(VPath("C:\\F"), {"*.jpg", "*.BMP"}, true),
              (QStringList{"a.jpg", "b.JPG", "C.bmp"}));
    EXPECT_EQ(root.fs().listFiles(VPath("C:\\f")).size(), 5);
    EXPECT_EQ(root.fs().listFolders(VPath("C:\\f")), QStringList{"sub"});
}

TEST(FileSystem, OnlyAnEmptyFolderOfItsOwnIsRemoved) {
    TempRoot root;
    root.writeFile("c/full/a.txt", "x");
    root.writeFile("c/target/.keep", "");
    QDir().mkpath(root.native("c/empty"));
    QDir().mkpath(root.native("c/target/inside"));
    QFile::link(root.native("c/target/inside"), root.native("c/link"));
    struct Case {
        const char* path;
        bool removed;
    };
    for (const Case& c : {Case{"C:\\empty", true}, Case{"C:\\full", false},
                          Case{"C:\\missing", false}, Case{"C:\\link", false},
                          Case{"C:\\full\\a.txt", false}}) {
        EXPECT_EQ(root.fs().removeEmptyFolder(VPath(QString::fromLatin1(c.path))), c.removed)
            << c.path;
    }
    EXPECT_FALSE(root.fileExists("c/empty"));
    EXPECT_TRUE(root.fileExists("c/full/a.txt"));
    EXPECT_TRUE(QFileInfo(root.native("c/target/inside")).isDir());
}

TEST(FileSystem, CopyKeepsTheExecutableBitAndRefusesToOverwriteUnlessAsked) {
    TempRoot root;
    root.writeFile("c/prog", "ELF");
    QFile::setPermissions(root.native("c/prog"), QFile::permissions(root.native("c/prog")) |
                                                      QFileDevice::ExeOwner);
    root.fs().copyFile(VPath("C:\\prog"), VPath("C:\\copy.exe"), false);
    EXPECT_TRUE(QFile::permissions(root.native("c/copy.exe")) & QFileDevice::ExeOwner);
    EXPECT_THROW(root.fs().copyFile(VPath("C:\\prog"), VPath("C:\\COPY.EXE"), false), FileError);
    root.fs().copyFile(VPath("C:\\prog"), VPath("C:\\COPY.EXE"), true);
    EXPECT_FALSE(root.fileExists("c/COPY.EXE"));
}

// Copies into a folder listed once find existing names as every lookup does
// (letter case aside), make new ones, and learn them.
TEST(FileSystem, CopiesIntoAnIndexedFolderFindAndLearnTheNames) {
    TempRoot root;
    root.writeFile("c/from/a.txt", "new a");
    root.writeFile("c/from/b.txt", "new b");
    root.writeFile("c/to/A.TXT", "old a");
    FolderIndex to = root.fs().indexFolder(VPath("C:\\to"), true);
    root.fs().copyFileInto(VPath("C:\\from\\a.txt"), to, "a.txt", true);
    root.fs().copyFileInto(VPath("C:\\from\\b.txt"), to, "b.txt", true);
    EXPECT_EQ(root.fs().listFiles(VPath("C:\\to")), (QStringList{"A.TXT", "b.txt"}));
    EXPECT_EQ(root.readFile("c/to/A.TXT"), "new a");
    EXPECT_EQ(to.find("B.TXT")->text(), "C:\\to\\b.txt");
    EXPECT_THROW(root.fs().copyFileInto(VPath("C:\\from\\a.txt"), to, "b.txt", false), FileError);
    EXPECT_THROW(root.fs().copyFileInto(VPath("C:\\from\\a.txt"), to, "x/y", true), FileError);
    FolderIndex missing = root.fs().indexFolder(VPath("C:\\nowhere"));
    EXPECT_THROW(root.fs().copyFileInto(VPath("C:\\from\\a.txt"), missing, "a.txt", true),
                 FileError);
}

TEST(FileSystem, TextLinesAreWindows1252WithCrlf) {
    TempRoot root;
    root.writeFile("c/in.txt", "\xE9t\xE9\n\x9C" "uvre\r\nlast");
    const QStringList lines = root.fs().readTextLines(VPath("C:\\in.txt"));
    EXPECT_EQ(lines, (QStringList{u"\u00E9t\u00E9"_qs, u"\u0153uvre"_qs, "last"}));
    root.fs().writeTextLines(VPath("C:\\out.txt"), lines);
    EXPECT_EQ(root.readFile("c/out.txt"), QByteArray("\xE9t\xE9\r\n\x9C" "uvre\r\nlast\r\n"));
}

TEST(FileSystem, ReplaceFileRenamesOverTheTargetKeepingItsSpelling) {
    TempRoot root;
    root.writeFile("c/p/Show.OVP", "old");
    root.writeFile("c/p/show.ovp.saving", "new");
    root.fs().replaceFile(VPath("C:\\p\\show.ovp.saving"), VPath("C:\\p\\SHOW.OVP"));
    EXPECT_EQ(root.readFile("c/p/Show.OVP"), "new");
    EXPECT_FALSE(root.fileExists("c/p/show.ovp.saving"));
    EXPECT_FALSE(root.fileExists("c/p/SHOW.OVP"));
    EXPECT_THROW(root.fs().replaceFile(VPath("C:\\p\\absent"), VPath("C:\\p\\x")), FileError);
}

// The test seam: writes stop after a number of bytes, as on a full disk, and
// the atomic writes leave the old file whole.
TEST(FileSystem, AWriteBudgetFailsWritesPartWayAndKeepsOldFiles) {
    TempRoot root;
    root.writeFile("c/a.bin", "old a");
    root.writeFile("c/b.bin", "old b");
    root.writeFile("c/src.bin", QByteArray(100, 'x'));
    const auto& fs = root.fs();
    fs.failWritesAfter(8);
    fs.writeAllAtomic(VPath("C:\\a.bin"), "12345");  // 5 of 8
    EXPECT_THROW(fs.writeAllAtomic(VPath("C:\\b.bin"), "67890"), FileError);
    EXPECT_EQ(root.readFile("c/b.bin"), "old b");
    EXPECT_THROW(fs.copyFile(VPath("C:\\src.bin"), VPath("C:\\a.bin"), true), FileError);
    EXPECT_EQ(root.readFile("c/a.bin"), "12345");
    fs.failWritesAfter(std::nullopt);
    fs.copyFile(VPath("C:\\src.bin"), VPath("C:\\a.bin"), true);
    EXPECT_EQ(root.readFile("c/a.bin"), QByteArray(100, 'x'));
    // No temporary file is left behind.
    EXPECT_EQ(fs.listFiles(VPath("C:\\")), (QStringList{"a.bin", "b.bin", "src.bin"}));
}

// The other writes count against the same budget: streamed files and the
// record files written in place.
TEST(FileSystem, StreamedAndRecordWritesCountAgainstTheBudget) {
    TempRoot root;
    root.writeFile("c/pack.OVP", "old pack");
    const auto& fs = root.fs();
    fs.failWritesAfter(10);
    {
        const auto out = fs.openAtomicWriter(VPath("C:\\pack.ovp"));
        out->write("123456");
        EXPECT_THROW(out->write("789012"), FileError);
    }
    EXPECT_EQ(root.readFile("c/pack.OVP"), "old pack");
    fs.failWritesAfter(4);
    const auto records = fs.openRecordFile(VPath("C:\\1.ACT"));
    records->writeAt(0, "abc");
    EXPECT_THROW(records->writeAt(3, "def"), FileError);
    fs.failWritesAfter(std::nullopt);
    {
        // A writer given up before its commit leaves the old file.
        const auto out = fs.openAtomicWriter(VPath("C:\\pack.OVP"));
        out->write("half");
    }
    EXPECT_EQ(root.readFile("c/pack.OVP"), "old pack");
    const auto out = fs.openAtomicWriter(VPath("C:\\PACK.OVP"));
    out->write("new ");
    out->write("pack");
    out->commit();
    EXPECT_EQ(root.readFile("c/pack.OVP"), "new pack");
    EXPECT_EQ(fs.listFiles(VPath("C:\\")), (QStringList{"1.ACT", "pack.OVP"}));
}

// Reads are bounded: a file larger than the caller allows is refused unread,
// and a medium that fails part-way raises instead of giving part of a file.
TEST(FileSystem, ReadsAreBoundedAndAFailingMediumRaises) {
    TempRoot root;
    root.writeFile("c/ten.bin", "0123456789");
    const auto& fs = root.fs();
    EXPECT_EQ(fs.readAll(VPath("C:\\TEN.BIN"), 10), "0123456789");
    EXPECT_THROW(fs.readAll(VPath("C:\\ten.bin"), 9), FileError);
    EXPECT_THROW(fs.readAll(VPath("C:\\absent.bin")), FileError);
    EXPECT_THROW(fs.readAll(VPath("C:\\")), FileError);

    const auto reader = fs.openForReading(VPath("C:\\ten.bin"));
    EXPECT_EQ(reader->size(), 10);
    char piece[4];
    EXPECT_EQ(reader->read(piece, 4), 4);
    EXPECT_EQ(QByteArray(piece, 4), "0123");
    fs.failReadsAfter(3);
    EXPECT_THROW(reader->readExactly(piece, 4), FileError);
    fs.failReadsAfter(std::nullopt);
    EXPECT_THROW(reader->readExactly(piece, 4), FileError) << "past the end";

    fs.failReadsAfter(5);
    EXPECT_THROW(fs.readAll(VPath("C:\\ten.bin")), FileError);
    fs.failReadsAfter(std::nullopt);
}

// A reader goes back and forth inside its file and to its end, never
// beyond: the page archives skip entries this way.
TEST(FileSystem, AReaderSeeksWithinItsFile) {
    TempRoot root;
    root.writeFile("c/ten.bin", "0123456789");
    const auto reader = root.fs().openForReading(VPath("C:\\ten.bin"));
    char piece[3];
    reader->seek(7);
    reader->readExactly(piece, 3);
    EXPECT_EQ(QByteArray(piece, 3), "789");
    EXPECT_EQ(reader->read(piece, 3), 0);
    reader->seek(2);
    EXPECT_EQ(reader->position(), 2);
    reader->readExactly(piece, 3);
    EXPECT_EQ(QByteArray(piece, 3), "234");
    reader->seek(10);
    EXPECT_EQ(reader->read(piece, 1), 0);
    EXPECT_THROW(reader->seek(11), FileError);
    EXPECT_THROW(reader->seek(-1), FileError);
    EXPECT_EQ(reader->position(), 10);
}

// A copy onto the file itself (another spelling, a link to it) leaves it
// as it is, instead of emptying it or replacing the link by a copy; a
// program copied from a medium that keeps no permissions can be made
// executable.
TEST(FileSystem, ACopyOntoItselfIsLeftAloneAndCanMakeAProgram) {
    TempRoot root;
    root.writeFile("c/p/Player", "ELF player");
    ASSERT_TRUE(QFile::link(root.native("c/p/Player"), root.native("c/p/link")));
    const auto& fs = root.fs();
    fs.copyFile(VPath("C:\\p\\Player"), VPath("C:\\P\\PLAYER"), true);
    fs.copyFile(VPath("C:\\p\\Player"), VPath("C:\\p\\link"), true);
    EXPECT_EQ(root.readFile("c/p/Player"), "ELF player");
    EXPECT_TRUE(QFileInfo(root.native("c/p/link")).isSymLink());
    EXPECT_THROW(fs.copyFile(VPath("C:\\p\\Player"), VPath("C:\\p\\link"), false), FileError);

    QFile::setPermissions(root.native("c/p/Player"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    fs.copyFile(VPath("C:\\p\\Player"), VPath("C:\\p\\kept"), false);
    EXPECT_FALSE(QFile::permissions(root.native("c/p/kept")) & QFileDevice::ExeOwner);
    fs.copyFile(VPath("C:\\p\\Player"), VPath("C:\\p\\run"), false, CopyPermissions::MakeExecutable);
    const auto mode = QFile::permissions(root.native("c/p/run"));
    EXPECT_TRUE(mode & QFileDevice::ExeOwner);
    EXPECT_TRUE(mode & QFileDevice::ExeGroup);
    EXPECT_FALSE(mode & QFileDevice::ExeOther);  // others may not read it either
}

// A set of files is replaced whole or not at all: a rename that fails at any
// step puts back the old files, removes a file that was new and restores the
// obsolete one, with or without hard links.
TEST(FileSystem, AFailedRenameLeavesTheWholeSetAsItWas) {
    for (const bool links : {true, false}) {
        int failures = 0;
        for (int number = 1;; ++number) {
            TempRoot root;
            root.writeFile("c/set/a.ini", "old a");
            root.writeFile("c/set/c.PMG", "obsolete c");
            const auto& fs = root.fs();
            fs.useHardLinks(links);
            fs.failRename(number);
            bool replaced = true;
            try {
                fs.replaceFilesTogether({{VPath("C:\\set\\A.INI"), "new a"}, {VPath("C:\\set\\b.OVJ"), "new b"}},
                                        {VPath("C:\\set\\c.pmg")});
            } catch (const FileError&) {
                replaced = false;
            }
            fs.failRename(std::nullopt);
            if (replaced) {
                EXPECT_EQ(fs.listFiles(VPath("C:\\set")), (QStringList{"a.ini", "b.OVJ"}));
                EXPECT_EQ(root.readFile("c/set/a.ini"), "new a");
                EXPECT_EQ(root.readFile("c/set/b.OVJ"), "new b");
                break;
            }
            ++failures;
            EXPECT_EQ(fs.listFiles(VPath("C:\\set")), (QStringList{"a.ini", "c.PMG"})) << number;
            EXPECT_EQ(root.readFile("c/set/a.ini"), "old a") << number;
            EXPECT_EQ(root.readFile("c/set/c.PMG"), "obsolete c") << number;
            ASSERT_LT(number, 10);
        }
        // Two renames into place and the obsolete file set aside; without
        // links the old a.ini is renamed aside too.
        EXPECT_EQ(failures, links ? 3 : 4) << links;
    }
}

TEST(FileSystem, CreateFolderMakesOneLevelInAnExistingFolder) {
    TempRoot root;
    root.writeFile("c/Prog/readme.txt", "x");
    struct Case {
        const char* parent;
        const char* name;
        const char* made;    // the path returned
        const char* native;  // the folder that now exists, below the root
    };
    for (const Case c : {
             // At a drive's root: one backslash between the drive and the name.
             Case{"C:\\", "NEW", "C:\\NEW", "c/NEW"},
             // The parent in another letter case is the existing folder.
             Case{"c:\\prog", "Sub", "c:\\prog\\Sub", "c/Prog/Sub"},
             Case{"C:\\Prog\\Sub", "Caf\u00e9 \u20ac", "C:\\Prog\\Sub\\Caf\u00e9 \u20ac",
                  "c/Prog/Sub/Caf\u00e9 \u20ac"},
             // A name the drive table aliases gets the alias's own folder.
             Case{"C:\\", "tempkelv", "C:\\tempkelv", "cache/tempkelv"},
         }) {
        const VPath made =
            root.fs().createFolder(VPath(QString::fromUtf8(c.parent)), QString::fromUtf8(c.name));
        EXPECT_EQ(made.text(), QString::fromUtf8(c.made));
        EXPECT_TRUE(QFileInfo(root.native(QString::fromUtf8(c.native))).isDir()) << c.native;
    }
}

TEST(FileSystem, CreateFolderSaysWhyItCannot) {
    TempRoot root;
    root.writeFile("c/Prog/readme.txt", "x");
    QDir().mkpath(root.native("c/Prog/Media"));
    struct Case {
        const char* parent;
        const char* name;
        const char* reason;  // the end of the message
    };
    for (const Case c : {
             Case{"C:\\Prog", "MEDIA", "it already exists."},
             Case{"C:\\Prog", "README.TXT", "it already exists."},
             Case{"C:\\Prog", "", "the name is empty."},
             Case{"C:\\Prog", "   ", "the name is empty."},
             Case{"C:\\Prog", "..", "\"..\" is not a folder name."},
             Case{"C:\\Prog", "a\\b", "a folder name cannot hold \"\\\"."},
             Case{"C:\\Prog", "a/b", "a folder name cannot hold \"/\"."},
             Case{"C:\\Prog", "what?", "a folder name cannot hold \"?\"."},
             Case{"C:\\Prog", "tab\there", "the name holds a control character."},
             Case{"C:\\Prog", "\u65e5\u672c", "the name holds a character that stored paths cannot hold."},
             Case{"C:\\Missing", "New", "the folder \"C:\\Missing\" does not exist."},
             Case{"Q:\\", "New", "the folder \"Q:\\\" does not exist."},
         }) {
        try {
            root.fs().createFolder(VPath(QString::fromUtf8(c.parent)), QString::fromUtf8(c.name));
            ADD_FAILURE() << "created " << c.name;
        } catch (const FileError& e) {
            EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(c.reason)))
                << e.message().toStdString();
        }
    }
    // Nothing was made beside what was there.
    EXPECT_EQ(root.fs().listFolders(VPath("C:\\Prog")), QStringList{"Media"});
}
