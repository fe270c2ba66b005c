// The drive and folder lists over a drive table read from text, whose roots
// are temporary folders, driven by keys and clicks as a user would.
#include "core/drive_scan.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/testing/temp_root.h"
#include "widgets/drive_combo_box.h"
#include "widgets/folder_tree.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

using platform::DriveTable;
using platform::FileSystem;
using platform::VPath;
using widgets::DriveComboBox;
using widgets::FolderTree;

namespace {

// C: and N: have folders; D: is a CD-ROM drive without its disc (its root
// is missing), so it is not ready. The alias puts C:\tempkelv elsewhere.
struct Machine {
    Machine() {
        for (const char* sub : {"c/Prog/Base", "c/Prog/Media", "c/data", "net/Share", "kelv/base"}) {
            QDir().mkpath(root.native(QString::fromLatin1(sub)));
        }
        drives = std::make_shared<DriveTable>(DriveTable::fromText(
            QStringLiteral("c=%1 fixed\nN=%2 network\nD=%3 cdrom\nalias C:\\tempkelv=%4\n")
                .arg(root.native("c"), root.native("net"), root.native("cdrom"),
                     root.native("kelv"))));
        fs = std::make_unique<FileSystem>(drives);
    }

    // Counts which drives were asked about, and answers as the table does.
    DriveComboBox::ReadinessProbe countingProbe() {
        return [this](QChar letter) {
            asked << letter;
            return drives->isReady(letter);
        };
    }

    platform::testing::TempRoot root;
    std::shared_ptr<DriveTable> drives;
    std::unique_ptr<FileSystem> fs;
    QList<QChar> asked;
};

QTreeWidgetItem* itemNamed(FolderTree& tree, const QString& name) {
    const auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// A double click as the window system delivers it: a click, then the second
// press as a double click.
void doubleClick(FolderTree& tree, QTreeWidgetItem* item) {
    const QPoint at = tree.visualItemRect(item).center();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

class DriveFolderListsTest : public QObject {
    Q_OBJECT
private slots:
    void drivesAreListedInUpperCaseWithTheirTypesAndNoneIsAsked() {
        Machine m;
        DriveComboBox box(m.drives, nullptr, m.countingProbe());
        QStringList texts;
        for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
        QCOMPARE(texts, (QStringList{"C: [" + core::kFixedDriveName + "]",
                                     "D: [" + core::kCdromDriveName + "]",
                                     "N: [" + core::kNetworkDriveName + "]"}));
        QCOMPARE(box.drive(), QChar(u'C'));
        QVERIFY(m.asked.isEmpty());
    }

    void onlyTheChosenDriveIsAskedAndANotReadyOneIsRefused() {
        Machine m;
        DriveComboBox box(m.drives, nullptr, m.countingProbe());
        QSignalSpy chosen(&box, &DriveComboBox::driveChosen);
        QSignalSpy refused(&box, &DriveComboBox::driveNotReady);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();

        QTest::keyClick(&box, Qt::Key_Down);  // D: has no disc
        QCOMPARE(m.asked, QList<QChar>{u'D'});
        QCOMPARE(refused.count(), 1);
        QCOMPARE(refused.front().front().toChar(), QChar(u'D'));
        QCOMPARE(chosen.count(), 0);
        QCOMPARE(box.drive(), QChar(u'C'));

        box.setCurrentIndex(box.findData(QChar(u'D')));
        QTest::keyClick(&box, Qt::Key_Down);  // N: is ready
        QCOMPARE(m.asked, (QList<QChar>{u'D', u'N'}));
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.front().front().value<VPath>().text(), QStringLiteral("N:\\"));
        QCOMPARE(box.drive(), QChar(u'N'));
        QCOMPARE(refused.count(), 1);
    }

    void theFolderListShowsTheAncestorsAndTheSubFoldersInTheirSpelling() {
        Machine m;
        FolderTree tree(*m.fs);
        QVERIFY(tree.setFolder(VPath("c:\\PROG")));
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\Prog"));
        QCOMPARE(tree.topLevelItemCount(), 1);
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("C:\\"));
        QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("Prog"));
        QCOMPARE(tree.currentItem()->text(0), QStringLiteral("Prog"));
        QCOMPARE(tree.subFolders(), (QStringList{"Base", "Media"}));

        // At the root the aliased folder shows among the folders there.
        QVERIFY(tree.setFolder(VPath("C:\\")));
        QCOMPARE(tree.subFolders(), (QStringList{"data", "Prog", "tempkelv"}));
        // Inside it, the folders of the alias's own folder.
        QVERIFY(tree.setFolder(VPath("C:\\TEMPKELV")));
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\tempkelv"));
        QCOMPARE(tree.subFolders(), QStringList{"base"});

        QSignalSpy changed(&tree, &FolderTree::folderChanged);
        for (const char* missing : {"C:\\Prog\\Nothing", "D:\\", "Q:\\Prog", "C:\\Prog\\..\\..\\x"}) {
            QVERIFY2(!tree.setFolder(VPath(QString::fromLatin1(missing))), missing);
        }
        QCOMPARE(changed.count(), 0);
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\tempkelv"));
    }

    void doubleClickingAFolderOpensItAndTheDriveListFollows() {
        Machine m;
        FolderTree tree(*m.fs);
        DriveComboBox box(m.drives, nullptr, m.countingProbe());
        QVERIFY(tree.setFolder(VPath("C:\\Prog")));
        box.bindTo(tree);
        tree.resize(300, 400);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QSignalSpy changed(&tree, &FolderTree::folderChanged);

        doubleClick(tree, itemNamed(tree, "Media"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.front().front().value<VPath>().text(), QStringLiteral("C:\\Prog\\Media"));
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\Prog\\Media"));
        QVERIFY(tree.subFolders().isEmpty());

        // An ancestor opens the same way.
        doubleClick(tree, itemNamed(tree, "C:\\"));
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\"));
        // Enter opens the folder that has the focus.
        tree.setFocus();
        tree.setCurrentItem(itemNamed(tree, "data"));
        QTest::keyClick(tree.viewport(), Qt::Key_Return);
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\data"));

        // A drive chosen in the list opens its root; a folder opened on
        // another drive shows that drive.
        box.setCurrentIndex(box.findData(QChar(u'D')));
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(tree.folder().text(), QStringLiteral("N:\\"));
        QCOMPARE(tree.subFolders(), QStringList{"Share"});
        QVERIFY(tree.setFolder(VPath("c:\\prog")));
        QCOMPARE(box.drive(), QChar(u'C'));
        QCOMPARE(m.asked, QList<QChar>{u'N'});
    }

    void newFoldersAreMadeOneLevelAtATime() {
        Machine m;
        FolderTree tree(*m.fs);
        QVERIFY(tree.setFolder(VPath("C:\\")));
        QSignalSpy changed(&tree, &FolderTree::folderChanged);
        QCOMPARE(tree.createFolder(QStringLiteral("NEW")).text(), QStringLiteral("C:\\NEW"));
        QVERIFY(QFileInfo(m.root.native("c/NEW")).isDir());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\NEW"));

        QVERIFY(tree.setFolder(VPath("C:\\Prog")));
        for (const char* refused : {"media", "a\\b", "", ".."}) {
            bool raised = false;
            try {
                tree.createFolder(QString::fromLatin1(refused));
            } catch (const platform::FileError&) {
                raised = true;
            }
            QVERIFY2(raised, refused);
        }
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\Prog"));
        QCOMPARE(tree.subFolders(), (QStringList{"Base", "Media"}));

        // A folder made elsewhere shows once the list is read again; an open
        // folder removed meanwhile gives way to its parent.
        QDir().mkpath(m.root.native("c/Prog/Added"));
        tree.refresh();
        QCOMPARE(tree.subFolders(), (QStringList{"Added", "Base", "Media"}));
        QVERIFY(tree.setFolder(VPath("C:\\Prog\\Added")));
        QDir(m.root.native("c/Prog/Added")).removeRecursively();
        tree.refresh();
        QCOMPARE(tree.folder().text(), QStringLiteral("C:\\Prog"));
    }
};

QTEST_MAIN(DriveFolderListsTest)
#include "drive_folder_lists_test.moc"
