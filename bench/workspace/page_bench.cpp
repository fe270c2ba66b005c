// Loading a full page (61 rows x 20 steps = 1,220 elements) into the grid and
// rebuilding its journal after one cell change: both happen on every edit,
// so together they must stay well under what a user would feel (20 ms).
#include "core/records.h"
#include "core/typed_file.h"
#include "platform/testing/temp_root.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <benchmark/benchmark.h>

namespace {

struct FullPage {
    platform::testing::TempRoot root;
    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> model;

    FullPage() {
        root.writeFile("c/prog/base/PAGES.TAE", QByteArray(208, '\0'));
        state.AppDir = QStringLiteral("C:\\prog");
        state.ProjectWidth = 640;
        state.ProjectHeight = 480;
        model = std::make_unique<workspace::PageModel>(state, root.fs());
        model->AllocRowPositions();
        std::vector<core::TElementRecord> records;
        // Stored in no particular order, as dialogs append them.
        for (int col = 20; col >= 1; --col) {
            for (int row = 1; row <= 61; ++row) {
                core::TElementRecord r;
                r.Kind = row;
                r.Column = col;
                r.FileName = QStringLiteral("\\media\\images\\picture-%1-%2.jpg").arg(row).arg(col);
                r.Transition = QStringLiteral("Balayage vers le haut");
                r.Width = 320;
                r.Height = 240;
                r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = "non";
                records.push_back(r);
            }
        }
        core::writeRecordFile(root.fs(), platform::VPath("C:\\prog\\base\\1.ACT"), records);
        state.CurrentPage = 1;
    }
};

void BM_LoadPageAndRebuildJournal(benchmark::State& bench) {
    FullPage page;
    for (auto _ : bench) {
        page.model->ClearGrid();
        page.state.ActFile.close();
        page.model->LoadPage(1);
        // One cell changed, as after an element dialog's OK.
        page.model->setCell(5, 7, QStringLiteral("picture.jpg"));
        page.model->WritePageJournal(1);
    }
    bench.SetLabel("1,220 elements");
}
BENCHMARK(BM_LoadPageAndRebuildJournal)->Unit(benchmark::kMillisecond);

}  // namespace
