// The storyboard list of a page built into a real list widget, and its items
// clicked as a user would.
#include "elements/page_list_view.h"
#include "dialog_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"

#include <QComboBox>
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QtTest>

using elements::PageListView;
using elements::testing::DialogFixture;

namespace {

core::TElementRecord element(int kind, int column, const QString& file, QRect place) {
    core::TElementRecord r;
    r.Kind = kind;
    r.Column = column;
    r.FileName = file;
    r.Left = place.x();
    r.Top = place.y();
    r.Width = place.width();
    r.Height = place.height();
    r.Speed = 50;
    r.Extra2 = 10;
    r.Text = QStringLiteral("DejaVu Sans");
    r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
    return r;
}

}  // namespace

class PageListViewTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<DialogFixture> f;

    void noFailures() {
        QVERIFY2(f->prompter.failures().isEmpty(),
                 qPrintable(f->prompter.failures().join(QStringLiteral("; "))));
        QVERIFY(f->prompter.allAnswered());
    }
    // A picture in column 1, a keyword list in column 3, a long text in 4.
    void writePage() {
        f->picture("drive-d/A.BMP", 64, 48);
        f->root.writeFile("drive-d/T.TXT", "Hello");
        auto picture = element(5, 1, QStringLiteral("\\A.BMP"), {0, 0, 320, 240});
        picture.Effect = f->msg(200);
        picture.Transition = f->msg(220);
        picture.Action = f->msg(280);
        auto longText = element(61, 4, QStringLiteral("\\T.TXT"), {320, 240, 200, 100});
        longText.Colour2 = 0xFFFFFF;  // its background
        writeAct({picture, element(60, 3, QStringLiteral("Keywords"), {0, 300, 200, 30}),
                  longText});
    }
    void writeAct(const std::vector<core::TElementRecord>& records) { f->writeAct(records); }

private slots:
    void init() { f = std::make_unique<DialogFixture>(); }
    void cleanup() { f.reset(); }

    void theListShowsAnIconPerItemAndHandsOverItsEntryAndSeparatorFlag() {
        writePage();
        std::vector<core::TKeywordRecord> keywords(3);
        keywords[0].Keyword = QStringLiteral("Alpha");
        keywords[2].Keyword = QStringLiteral("Beta");
        core::writeRecordFile(f->root.fs(), f->state.basePath(QStringLiteral("MOTS.PMG")),
                              keywords);

        QListWidget list;
        QList<QPair<bool, int>> clicks, doubleClicks;
        elements::SetUpPageListView(
            list, [&](bool separator, int entry) { clicks.append({separator, entry}); },
            [&](bool separator, int entry) { doubleClicks.append({separator, entry}); });
        PageListView view;
        view.BuildPageListView(*f->ctx, list);
        noFailures();

        QCOMPARE(list.viewMode(), QListView::IconMode);
        QCOMPARE(list.iconSize(), QSize(100, 75));
        QCOMPARE(list.count(), 4);
        QCOMPARE(view.ListBoxView(), QStringList({"1", "2", "2", "3"}));
        QCOMPARE(int(view.ImageList1().size()), 4);
        QCOMPARE(list.item(0)->text(), f->msg(163) + QStringLiteral(": \\A.BMP "));
        QCOMPARE(list.item(1)->text(), f->msg(160));
        QCOMPARE(list.item(3)->text(), f->msg(169) + QStringLiteral(": \\T.TXT"));
        QVERIFY(!list.item(0)->icon().isNull());
        // The keyword list is painted through the project's keywords.
        QCOMPARE(view.ComboView->count(), 2);
        QCOMPARE(view.ComboView->itemText(0), QStringLiteral("Alpha"));
        QCOMPARE(view.ComboView->currentIndex(), 0);
        // The thumbnails show the page as each element leaves it.
        QCOMPARE(view.ImageList1()[0].pixel(10, 10), qRgb(0, 0, 255));
        // The long text's place (320, 240, 200 x 100) is black until it comes.
        QCOMPARE(view.ImageList1()[2].pixel(60, 45), qRgb(0, 0, 0));
        QVERIFY(view.ImageList1()[3].pixel(60, 45) != qRgb(0, 0, 0));

        // The headless build gives the same items.
        const auto items = view.items(*f->ctx, 1);
        QCOMPARE(int(items.size()), 4);
        QCOMPARE(items[1].separator, true);
        QCOMPARE(items[1].entry, 2);
        QCOMPARE(items[3].image, view.ImageList1()[3]);

        list.resize(600, 400);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                          list.visualItemRect(list.item(1)).center());
        // A double-click: a click, then the second press as a double-click.
        const QPoint second = list.visualItemRect(list.item(2)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, second);
        QMouseEvent doubleClick(QEvent::MouseButtonDblClick, second,
                                list.viewport()->mapToGlobal(second), Qt::LeftButton,
                                Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list.viewport(), &doubleClick);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, second);
        QVERIFY(clicks.contains(qMakePair(true, 2)));
        QCOMPARE(doubleClicks, (QList<QPair<bool, int>>{{false, 2}}));

        view.ClearPageListView();
        QVERIFY(view.ListBoxView().isEmpty());
        QVERIFY(view.ImageList1().empty());
    }

    void theKeywordFileIsOnlyRead() {
        writeAct({element(60, 1, QStringLiteral("Keywords"), {0, 0, 200, 30})});
        PageListView view;
        QCOMPARE(int(view.items(*f->ctx, 1).size()), 1);
        QVERIFY(!f->root.fileExists("c/prog/base/MOTS.PMG"));
        QCOMPARE(view.ComboView->count(), 0);
        // A page without a journal has no storyboard.
        QVERIFY(view.items(*f->ctx, 7).empty());
        noFailures();
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    PageListViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "page_list_view_test.moc"
