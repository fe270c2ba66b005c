// The storyboard grid widget showing a page: texts, colours and the page
// list, as the user sees them offscreen.
#include "core/records.h"
#include "core/typed_file.h"
#include "main_window_fixture.h"
#include "page_fixture.h"
#include "platform/application.h"
#include "widgets/look.h"
#include "workspace/page_grid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QtTest>

using namespace workspace;
using namespace workspace::testing;
using platform::VPath;

namespace {

// Pages 3 and 7 in the page table, page 3 shown.
void openFixturePages(MainWindowFixture& f, const QStringList& markers) {
    auto& s = f.window->state();
    s.PagesFile.write(1, core::TPageRecord{3, QStringLiteral("Intro")});
    s.PagesFile.write(2, core::TPageRecord{5, QStringLiteral(" ")});
    s.PagesFile.write(3, core::TPageRecord{7, QStringLiteral("End")});
    core::writeRecordFile(f.root.fs(), VPath("C:\\prog\\base\\3.ACT"),
                          std::vector<core::TElementRecord>{
                              element(1, 1, "\\sons\\chime.wav"),
                              element(3, 2, "\\images\\garden.jpg"),
                              element(5, 3, markers[2]),
                              element(6, 3, markers[0]),
                              element(7, 4, markers[1]),
                              element(9, 5, markers[4]),
                              element(30, 2, "Hello, world"),
                          });
    f.window->page().FillPageCombo(-100);
    f.window->ComboPageChange(0);
}

QColor pixelAt(QWidget* viewport, const QRect& cell) {
    return viewport->grab().toImage().pixelColor(cell.center() + QPoint(cell.width() / 2 - 3, 0));
}

// How many pixels of the rectangle have exactly this colour.
int pixelsOf(const QImage& shot, const QRect& r, const QColor& colour) {
    int count = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            count += shot.pixelColor(x, y) == colour;
        }
    }
    return count;
}

}  // namespace

class PageGridTest : public QObject {
    Q_OBJECT
private slots:
    void a_page_shows_its_cells_with_their_colours() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        QStringList markers;
        for (int n = 120; n <= 124; ++n) markers << f.msg(n);
        openFixturePages(f, markers);
        auto* grid = f.window->StringGrid1;
        auto* model = grid->tableModel();
        QCOMPARE(model->rowCount(), 61);
        QCOMPARE(model->columnCount(), 20);
        QCOMPARE(grid->verticalHeader()->width(), 90);
        QCOMPARE(grid->columnWidth(0), 60);
        QCOMPARE(grid->rowHeight(0), 20);

        const auto text = [&](int col, int row) {
            return model->data(model->index(row - 1, col - 1), Qt::DisplayRole).toString();
        };
        const auto ink = [&](int col, int row) {
            return model->data(model->index(row - 1, col - 1), Qt::ForegroundRole).value<QColor>();
        };
        QCOMPARE(text(1, 1), QStringLiteral("chime.wav"));
        QCOMPARE(text(2, 3), QStringLiteral("garden.jpg"));
        QCOMPARE(text(2, 30), QStringLiteral("Hello, world"));
        QCOMPARE(text(3, 5), markers[2]);
        QCOMPARE(ink(2, 3), QColor(0, 0, 255));
        QCOMPARE(ink(3, 6), QColor(255, 0, 0));
        QCOMPARE(ink(4, 7), QColor(128, 0, 0));
        QCOMPARE(ink(5, 9), QColor(0, 128, 0));
        QCOMPARE(ink(3, 5), QColor(255, 0, 255));

        // Painted as the user sees it: light cyan on odd rows, white on even
        // ones, a marker in fuchsia on its row's colour.
        grid->clearSelection();
        grid->setCurrentIndex({});
        QCoreApplication::processEvents();
        const QRect odd = grid->visualRect(model->index(4, 9));   // row 5, step 10
        const QRect even = grid->visualRect(model->index(5, 9));  // row 6, step 10
        QCOMPARE(pixelAt(grid->viewport(), odd), QColor(203, 253, 254));
        QCOMPARE(pixelAt(grid->viewport(), even), QColor(255, 255, 255));
        const QRect marker = grid->visualRect(model->index(4, 2));  // row 5, step 3
        bool fuchsia = false;
        const QImage shot = grid->viewport()->grab().toImage();
        for (int x = marker.left(); x < marker.right() && !fuchsia; ++x) {
            for (int y = marker.top(); y < marker.bottom(); ++y) {
                if (shot.pixelColor(x, y) == QColor(255, 0, 255)) {
                    fuchsia = true;
                    break;
                }
            }
        }
        QVERIFY2(fuchsia, "the marker's text is drawn in fuchsia");
    }

    void a_selected_cell_draws_its_text_in_the_highlighted_text_colour() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        QStringList markers;
        for (int n = 120; n <= 124; ++n) markers << f.msg(n);
        openFixturePages(f, markers);
        auto* grid = f.window->StringGrid1;
        auto* model = grid->tableModel();
        // A picture in blue and the solid colour marker in red.
        for (const QPoint cell : {QPoint(2, 3), QPoint(3, 6)}) {
            const QModelIndex index = model->index(cell.y() - 1, cell.x() - 1);
            const QColor unselectedInk = index.data(Qt::ForegroundRole).value<QColor>();
            grid->selectCells(cell.x(), cell.y(), cell.x(), cell.y());
            QCoreApplication::processEvents();
            const QRect r = grid->visualRect(index);
            const QImage shot = grid->viewport()->grab().toImage();
            // The highlight fills the cell; the text is drawn in the colour
            // that goes with it, in the same colour group.
            const QColor fill = shot.pixelColor(r.center().x(), r.top() + 1);  // above the text
            QPalette::ColorGroup group = QPalette::Active;
            for (const auto g : {QPalette::Active, QPalette::Inactive}) {
                if (grid->palette().color(g, QPalette::Highlight) == fill) group = g;
            }
            QCOMPARE(fill, grid->palette().color(group, QPalette::Highlight));
            const QColor ink = grid->palette().color(group, QPalette::HighlightedText);
            const QString what = index.data().toString();
            QVERIFY2(pixelsOf(shot, r, ink) > 0, qPrintable(what));
            QVERIFY2(pixelsOf(shot, r, unselectedInk) == 0, qPrintable(what));
        }
        // The cells that are not selected keep their colours.
        const QRect picture = grid->visualRect(model->index(2, 1));
        QVERIFY2(pixelsOf(grid->viewport()->grab().toImage(), picture, QColor(0, 0, 255)) > 0,
                 "an unselected picture keeps its blue text");
    }

    void the_page_list_names_live_pages_and_switches_the_grid() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        QStringList markers;
        for (int n = 120; n <= 124; ++n) markers << f.msg(n);
        openFixturePages(f, markers);
        auto* combo = f.window->ComboPage;
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(0), QStringLiteral("3  Intro"));
        QCOMPARE(combo->itemText(1), QStringLiteral("7  End"));
        QCOMPARE(combo->currentIndex(), 0);
        QCOMPARE(f.window->state().CurrentPage, 3);
        QVERIFY(!f.window->page().cellEmpty(2, 3));

        combo->setCurrentIndex(1);
        emit combo->activated(1);
        QCOMPARE(f.window->state().CurrentPage, 7);
        QVERIFY(f.window->page().GridIsEmpty());
        QVERIFY(f.root.fs().exists(VPath("C:\\prog\\base\\7.ACT")));
    }

    void a_click_on_the_captions_makes_that_coordinate_zero() {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.show();
        auto* grid = f.window->StringGrid1;
        auto* header = grid->verticalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(10, header->sectionViewportPosition(4) + 5));
        QCOMPARE(f.window->state().CurrentRow, 5);
        QCOMPARE(f.window->state().CurrentCol, 0);
        const QRect cell = grid->visualRect(grid->tableModel()->index(6, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(f.window->state().CurrentRow, 7);
        QCOMPARE(f.window->state().CurrentCol, 4);
    }
};

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    widgets::ApplyOneLook(app);
    PageGridTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "page_grid_test.moc"
