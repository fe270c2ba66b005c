// The positioning editor's page replay and drag.
//
// A warm replay of a page of 21 picture rows (1024 x 768 JPEGs), 10 texts
// and 5 hot zones up to its last element, against decoding the same JPEGs
// once each (media::DecodeJpeg) plus one page copy per record, in the same
// run (goal 1.5). 500 drag steps (refreshimage) of a 400 x 300 transparent
// element on a 1024 x 768 page against 500 plain page copies (goal 3).
#include "bench/support/ratio_reporter.h"
#include "elements/media_routines.h"
#include "elements/page_replay.h"
#include "elements/position_editor_model.h"
#include "media/media_toolbox.h"
#include "media/picture_decoder.h"
#include "support/media_samples.h"
#include "tests/elements/dialog_fixture.h"
#include "widgets/look.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPageW = 1024;
constexpr int kPageH = 768;

core::TElementRecord record(int kind, const QString& file, int x, int y, int w, int h) {
    core::TElementRecord r;
    r.Kind = kind;
    r.Column = 1;
    r.FileName = file;
    r.Left = x;
    r.Top = y;
    r.Width = w;
    r.Height = h;
    r.Speed = 50;
    r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
    return r;
}

QImage photo(int seed) {
    QImage image(kPageW, kPageH, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor::fromHsv((seed * 37) % 360, 160, 200));
    for (int i = 0; i < 40; ++i) {
        p.fillRect((i * 97 + seed * 13) % kPageW, (i * 53) % kPageH, 120, 80,
                   QColor::fromHsv((seed * 11 + i * 29) % 360, 200, 120 + i % 100));
    }
    return image;
}

// The fixture page: the pictures, the texts and the zones at column 1, in
// play order; the last zone is the positioned element.
struct ReplayDesk : elements::testing::DialogFixture {
    std::vector<QByteArray> jpegs;
    std::vector<core::TElementRecord> journal;
    std::unique_ptr<media::MediaToolbox> toolbox;

    ReplayDesk() {
        state.ProjectWidth = kPageW;
        state.ProjectHeight = kPageH;
        journal.push_back(core::TElementRecord{});
        for (int k = 3; k <= 23; ++k) {
            const QString name = QStringLiteral("P%1.JPG").arg(k);
            jpegs.push_back(mediatest::EncodeJpeg(photo(k)));
            root.writeFile(QStringLiteral("drive-d/") + name, jpegs.back());
            auto r = record(k, QStringLiteral("\\") + name, 0, 0, kPageW, kPageH);
            r.Effect = msg(200);
            journal.push_back(r);
        }
        for (int k = 30; k < 40; ++k) {
            auto r = record(k, QStringLiteral("Line one,Line two"), 20 + (k - 30) * 90, 600, 200,
                            60);
            r.Text = QStringLiteral("Arial,") + msg(130) + QStringLiteral(",12");
            r.Effect = msg(145) + QStringLiteral(",0,2,2");
            r.Colour1 = 0;
            r.Colour2 = 0x808080;
            journal.push_back(r);
        }
        for (int k = 50; k < 55; ++k) {
            journal.push_back(record(k, QStringLiteral("Zone"), 40 + (k - 50) * 180, 40, 150, 60));
        }
        toolbox = std::make_unique<media::MediaToolbox>(
            elements::WorkspaceMediaHost(state, root.fs(), prompter));
    }
    elements::ReplayParameters parameters() const {
        elements::ReplayParameters p;
        p.pageWidth = kPageW;
        p.pageHeight = kPageH;
        p.stopIndex = int(journal.size()) - 1;
        p.limitColumn = 1;
        p.limitRow = journal.back().Kind;
        return p;
    }
};

ReplayDesk& desk() {
    static ReplayDesk d;
    return d;
}

void BM_ReplayPage(benchmark::State& st) {
    auto& d = desk();
    const auto p = d.parameters();
    elements::ReplayCanvas canvas;
    canvas.reset(kPageW, kPageH);
    const auto warm = elements::ReplayPage(d.journal, p, *d.toolbox, canvas);
    if (!warm.reached || canvas.page.pixel(kPageW / 2, kPageH / 2) == 0xFF000000u) {
        st.SkipWithError("the page was not replayed");
        return;
    }
    for (auto _ : st) {
        canvas.reset(kPageW, kPageH);
        auto result = elements::ReplayPage(d.journal, p, *d.toolbox, canvas);
        benchmark::DoNotOptimize(result.reached);
    }
}

void BM_DecodeAndCopy(benchmark::State& st) {
    auto& d = desk();
    QImage page(kPageW, kPageH, QImage::Format_RGB32);
    page.fill(0);
    QImage copy(kPageW, kPageH, QImage::Format_RGB32);
    for (auto _ : st) {
        for (const QByteArray& jpeg : d.jpegs) {
            auto decoded = media::DecodeJpeg(jpeg);
            benchmark::DoNotOptimize(decoded.image.constBits());
        }
        for (std::size_t i = 1; i < d.journal.size(); ++i) {
            std::memcpy(copy.bits(), page.constBits(), std::size_t(page.sizeInBytes()));
            benchmark::DoNotOptimize(copy.constBits());
        }
    }
}

// The editor over a page with a 400 x 300 picture, transparent on white.
struct DragDesk : elements::testing::DialogFixture {
    std::unique_ptr<media::MediaToolbox> toolbox;
    std::unique_ptr<elements::PositionEditorModel> model;

    DragDesk() {
        state.ProjectWidth = kPageW;
        state.ProjectHeight = kPageH;
        root.writeFile("drive-d/BG.JPG", mediatest::EncodeJpeg(photo(1)));
        QImage element(400, 300, QImage::Format_RGB32);
        element.fill(Qt::white);
        QPainter(&element).fillRect(50, 50, 300, 200, Qt::red);
        root.writeFile("drive-d/E.BMP", mediatest::EncodeWithQt(element, "BMP"));
        auto bg = record(3, QStringLiteral("\\BG.JPG"), 0, 0, kPageW, kPageH);
        bg.Effect = msg(200);
        auto e = record(5, QStringLiteral("\\E.BMP"), 100, 100, 400, 300);
        e.Effect = msg(201);
        writeAct({bg, e});
        toolbox = std::make_unique<media::MediaToolbox>(
            elements::WorkspaceMediaHost(state, root.fs(), prompter));
        model = std::make_unique<elements::PositionEditorModel>(state, *page, *toolbox,
                                                                elements::PositionEditorHost{});
        state.PosiRecordIndex = 2;
        model->open();
        model->Image1MouseDown();
    }
};

DragDesk& dragDesk() {
    static DragDesk d;
    return d;
}

void BM_Refreshimage500(benchmark::State& st) {
    auto& d = dragDesk();
    if (!d.model->dragging()) {
        st.SkipWithError("the drag did not start");
        return;
    }
    for (auto _ : st) {
        for (int i = 0; i < 500; ++i) {
            d.model->refreshimage(100 + i % 300, 100 + i % 200);
        }
        benchmark::DoNotOptimize(d.model->page().constBits());
    }
}

void BM_PageCopy500(benchmark::State& st) {
    QImage page(kPageW, kPageH, QImage::Format_RGB32);
    page.fill(0);
    QImage copy(kPageW, kPageH, QImage::Format_RGB32);
    for (auto _ : st) {
        for (int i = 0; i < 500; ++i) {
            std::memcpy(copy.bits(), page.constBits(), std::size_t(page.sizeInBytes()));
            benchmark::DoNotOptimize(copy.constBits());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    const int runs = bench::QuickMode() ? 1 : 5;
    bench::RegisterFixedRuns("BM_ReplayPage", BM_ReplayPage, runs);
    bench::RegisterFixedRuns("BM_DecodeAndCopy", BM_DecodeAndCopy, runs);
    bench::RegisterFixedRuns("BM_Refreshimage500", BM_Refreshimage500, runs);
    bench::RegisterFixedRuns("BM_PageCopy500", BM_PageCopy500, runs);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fprintf(reporter.summary(),
                 "\nwarm replay of 36 records / their JPEGs decoded once + one page copy each: "
                 "%.2f (goal 1.5)\n"
                 "500 drag steps of a 400 x 300 transparent element / 500 page copies: %.2f "
                 "(goal 3)\n",
                 reporter.ratio("BM_ReplayPage", "BM_DecodeAndCopy"),
                 reporter.ratio("BM_Refreshimage500", "BM_PageCopy500"));
    benchmark::Shutdown();
    return reporter.exitStatus();
}
