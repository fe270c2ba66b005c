// The real prompter's file dialogs: their filters, their size, and what the
// dialog shows once set up, on the offscreen platform.
#include "platform/prompter.h"
#include "platform/testing/temp_root.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

struct FilterCase {
    const char* pairs;
    QStringList filters;
};

// Runs the event loop until done() holds or twenty seconds have passed. The
// file dialog's model lists a folder from a thread of its own, which a loaded
// machine may keep waiting for seconds.
bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The names the dialog lists in its current folder.
QStringList listedNames(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>();
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    }
    names.sort();
    return names;
}

}  // namespace

TEST(FileDialogFilters, ALabelShowsItsMasksOnce) {
    for (const FilterCase& c : {
             FilterCase{"Project (*.OVJ)|*.OVJ", {"Project (*.OVJ)"}},
             FilterCase{"Project (*.OVJ)|*.OVJ|All|*.*", {"Project (*.OVJ)", "All (*.*)"}},
             // The same masks, whatever their case, order and separators.
             FilterCase{"Project (*.ovj)|*.OVJ", {"Project (*.ovj)"}},
             FilterCase{"Pictures (*.bmp *.jpg)|*.jpg;*.bmp", {"Pictures (*.bmp *.jpg)"}},
             // A label without masks, or with other ones, gets the masks:
             // Qt reads the last parentheses as the masks.
             FilterCase{"Pictures|*.jpg;*.bmp", {"Pictures (*.jpg *.bmp)"}},
             FilterCase{"Pictures (*.jpg)|*.jpg;*.jpeg", {"Pictures (*.jpg) (*.jpg *.jpeg)"}},
             FilterCase{"Text (plain)|*.txt", {"Text (plain) (*.txt)"}},
             // A label without its masks is dropped.
             FilterCase{"Project (*.OVJ)|*.OVJ|All", {"Project (*.OVJ)"}},
             FilterCase{"", {}},
         }) {
        EXPECT_EQ(toQtNameFilters(QString::fromUtf8(c.pairs)), c.filters) << c.pairs;
    }
}

TEST(FileDialogSize, IsAtLeast900By560AndNoMoreThanTheScreen) {
    const QFontMetrics metrics(QGuiApplication::font());
    const QSize large = fileDialogSize(metrics, QSize(3000, 2000));
    EXPECT_GE(large.width(), 900);
    EXPECT_GE(large.height(), 560);
    EXPECT_GE(large.width(), metrics.averageCharWidth() * 110);
    EXPECT_EQ(fileDialogSize(metrics, QSize(800, 500)), QSize(800, 500));
    EXPECT_EQ(fileDialogSize(metrics, QSize()), large);

    // A large font asks for more room.
    QFont big = QGuiApplication::font();
    big.setPixelSize(QFontInfo(big).pixelSize() * 3);
    const QSize forBig = fileDialogSize(QFontMetrics(big), QSize(6000, 4000));
    EXPECT_GT(forBig.width(), large.width());
    EXPECT_GT(forBig.height(), large.height());
}

TEST(FileDialogSetUp, ListsTheProjectsInAnyCaseWithNamesAndDatesWhole) {
    platform::testing::TempRoot root;
    const QString longName = QStringLiteral("The spring garden show for the visitors' centre.OVJ");
    root.writeFile("c/shows/" + longName, "");
    root.writeFile("c/shows/small.ovj", "");
    root.writeFile("c/shows/notes.txt", "");
    Prompter::FileDialog options;
    options.caption = QStringLiteral("Open a project");
    options.filter = QStringLiteral("Project (*.OVJ)|*.OVJ");
    options.initialFolder = VPath(QStringLiteral("C:\\shows"));

    // Opened on the folder itself, the dialog's model lists it while the masks
    // are being set: the race that left the list empty (now and then on a
    // loaded machine, when the dialog first lists the current folder) then
    // shows up at most runs.
    QFileDialog dialog(nullptr, QString(), root.native("c/shows"));
    setUpFileDialog(dialog, root.fs(), options, false);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    bool loaded = false;
    QStringList loadedPaths;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, [&](const QString& path) {
        loaded = true;
        loadedPaths << path;
    });
    dialog.show();
    ASSERT_TRUE(waitUntil([&] { return loaded && listedNames(dialog).size() == 2; }))
        << listedNames(dialog).join(u", ").toStdString() << " (folders listed: "
        << loadedPaths.join(u", ").toStdString() << ")";

    EXPECT_EQ(dialog.windowTitle(), options.caption);
    EXPECT_EQ(listedNames(dialog), (QStringList{longName, "small.ovj"}));
    EXPECT_EQ(dialog.nameFilters(), QStringList{"Project (*.OVJ)"});
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->currentText(), QStringLiteral("Project (*.OVJ)"));

    const QSize available = dialog.screen()->availableGeometry().size();
    EXPECT_EQ(dialog.size(), fileDialogSize(dialog.fontMetrics(), available));
    EXPECT_GE(dialog.width(), std::min(900, available.width()));
    EXPECT_GE(dialog.height(), std::min(560, available.height()));

    // Every column is at least as wide as its widest entry.
    auto* details = dialog.findChild<QTreeView*>();
    ASSERT_TRUE(details->isVisible());
    QAbstractItemView* view = details;
    for (int column = 0; column < details->header()->count(); ++column) {
        if (details->isColumnHidden(column)) continue;
        EXPECT_GE(details->columnWidth(column), view->sizeHintForColumn(column))
            << "column " << column;
    }
}
