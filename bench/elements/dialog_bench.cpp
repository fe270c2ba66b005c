// The picture dialog as the author meets it.
//
// Opening a new picture dialog on a full page (1,240 records) against the
// same on an empty page, in the same run: the page's size must not be felt
// (ratio within 1.5). Choosing an 8000 x 6000 JPEG, from the open dialog's
// answer to the painted preview, against a bare media::DecodeJpeg of the
// same file read from the same drive (within 1.5). Ten changes of the
// filter against ten applications of the effect alone to the same picture
// (within 1.5). ORVALIS_BENCH_QUICK=1 uses a picture of 800 x 600.
#include "bench/support/ratio_reporter.h"
#include "core/drive_scan.h"
#include "core/typed_file.h"
#include "elements/form_vis.h"
#include "media/picture_decoder.h"
#include "media/pixels.h"
#include "platform/fs.h"
#include "platform/services.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fake_screen.h"
#include "platform/testing/fake_shell.h"
#include "platform/testing/fixed_locale.h"
#include "platform/testing/scripted_prompter.h"
#include "platform/testing/temp_root.h"
#include "platform/text.h"
#include "support/media_samples.h"
#include "tests/elements/dialog_fixture.h"
#include "widgets/image_control.h"
#include "widgets/look.h"
#include "workspace/page_model.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>

#include <cstdio>
#include <memory>

namespace {

int pictureWidth() {
    return bench::QuickMode() ? 800 : 8000;
}
int pictureHeight() {
    return bench::QuickMode() ? 600 : 6000;
}

// The dialogs' test fixture (C:\prog with the English table, a fixed
// drive D: for the large JPEG) with page 1 holding the given number of
// records, and a new picture to make in the last step, where none lies.
struct Desk : elements::testing::DialogFixture {
    explicit Desk(int records) {
        std::vector<core::TElementRecord> all;
        for (int i = 0; i < records; ++i) {
            core::TElementRecord r;
            r.Kind = 3 + i % 59;
            r.Column = 1 + (i / 59) % 20;
            r.FileName = QStringLiteral("\\media\\picture-%1.jpg").arg(i);
            r.Width = 320;
            r.Height = 240;
            r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = "non";
            all.push_back(r);
        }
        writeAct(all);
        cell(5, 20, false);
    }
};

Desk& emptyDesk() {
    static Desk d(0);
    return d;
}
Desk& fullDesk() {
    static Desk d(1240);
    return d;
}

// The large JPEG on D:, written once.
const platform::VPath kJpeg("D:\\BIG.JPG");
Desk& pictureDesk() {
    static Desk* d = [] {
        auto* desk = new Desk(0);
        desk->root.writeFile("drive-d/BIG.JPG",
                             mediatest::EncodeJpeg(
                                 mediatest::PhotoLikePicture(pictureWidth(), pictureHeight()), 85));
        return desk;
    }();
    return *d;
}

void openDialog(benchmark::State& bench, Desk& desk) {
    for (auto _ : bench) {
        desk.prompter.expectOpenFile(std::nullopt);
        elements::TFormVis dialog(*desk.ctx);
        dialog.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.isVisible());
        dialog.hide();
    }
    if (!desk.prompter.failures().isEmpty()) {
        bench.SkipWithError("the dialog asked for more than its open dialog");
    }
}

void BM_OpenNewDialogEmptyPage(benchmark::State& bench) {
    openDialog(bench, emptyDesk());
}
void BM_OpenNewDialogFullPage(benchmark::State& bench) {
    openDialog(bench, fullDesk());
}

void BM_DecodeJpeg(benchmark::State& bench) {
    Desk& desk = pictureDesk();
    int width = 0;
    for (auto _ : bench) {
        const QByteArray bytes = desk.root.fs().readAll(kJpeg);
        const media::DecodedImage decoded = media::DecodeJpeg(bytes);
        width = decoded.image.width();
        benchmark::DoNotOptimize(decoded.image.constBits());
    }
    if (width != pictureWidth()) {
        bench.SkipWithError("the JPEG did not decode");
    }
}

// The dialog of the two picture benchmarks, open on the empty row.
elements::TFormVis& pictureDialog() {
    static elements::TFormVis* dialog = [] {
        Desk& desk = pictureDesk();
        desk.prompter.expectOpenFile(std::nullopt);
        auto* d = new elements::TFormVis(*desk.ctx);
        d->show();
        QCoreApplication::processEvents();
        return d;
    }();
    return *dialog;
}

void BM_ChooseLargeJpeg(benchmark::State& bench) {
    elements::TFormVis& dialog = pictureDialog();
    for (auto _ : bench) {
        dialog.VisWidth = 0;
        dialog.AcceptChosenFile(kJpeg);
        dialog.Image1->repaint();
    }
    if (dialog.Edit1->text() != QStringLiteral("\\BIG.JPG") || dialog.VisWidth != pictureWidth()) {
        bench.SkipWithError("the picture was not taken");
    }
}

void BM_TenFilterChanges(benchmark::State& bench) {
    elements::TFormVis& dialog = pictureDialog();
    if (dialog.Edit1->text().isEmpty()) {
        dialog.AcceptChosenFile(kJpeg);
    }
    for (auto _ : bench) {
        for (int i = 0; i < 10; ++i) {
            dialog.ComboBox5->setCurrentIndex(i % 2 == 0 ? 16 : 12);  // negative, lighten 50 %
            dialog.FilterChange();
        }
    }
    if (dialog.ComboBox5->currentIndex() != 12) {
        bench.SkipWithError("a filter change failed");
    }
}

// The paint of the preview that follows changes coming in a row, on its
// own: the same whatever the filter.
void BM_PaintPreview(benchmark::State& bench) {
    elements::TFormVis& dialog = pictureDialog();
    for (auto _ : bench) {
        dialog.Image1->update();
        QCoreApplication::processEvents();
    }
}

void BM_TenEffects(benchmark::State& bench) {
    elements::TFormVis& dialog = pictureDialog();
    if (dialog.Edit1->text().isEmpty()) {
        dialog.AcceptChosenFile(kJpeg);
    }
    // The picture the preview holds, before any filter (the dialog keeps
    // the decoded picture at the size it shows it).
    dialog.ComboBox5->setCurrentIndex(0);
    dialog.FilterChange();
    const QImage picture = dialog.Image1->target().Picture.copy();
    if (picture.isNull()) {
        bench.SkipWithError("the preview holds no picture");
        return;
    }
    const auto& lang = pictureDesk().state.MemoLang;
    const media::MessageLookup message = [&lang](int n) { return lang.text(n); };
    for (auto _ : bench) {
        for (int i = 0; i < 10; ++i) {
            media::PictureTarget target;
            target.Picture = picture;
            media::ApplyPictureEffect(target, message(i % 2 == 0 ? 216 : 212), message);
            benchmark::DoNotOptimize(target.Picture.constBits());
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
    const int pictureRuns = bench::QuickMode() ? 1 : 5;
    benchmark::RegisterBenchmark("BM_OpenNewDialogEmptyPage", BM_OpenNewDialogEmptyPage)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_OpenNewDialogFullPage", BM_OpenNewDialogFullPage)
        ->Unit(benchmark::kMillisecond);
    bench::RegisterFixedRuns("BM_DecodeJpeg", BM_DecodeJpeg, pictureRuns);
    bench::RegisterFixedRuns("BM_ChooseLargeJpeg", BM_ChooseLargeJpeg, pictureRuns);
    bench::RegisterFixedRuns("BM_TenEffects", BM_TenEffects, pictureRuns);
    bench::RegisterFixedRuns("BM_TenFilterChanges", BM_TenFilterChanges, pictureRuns);
    benchmark::RegisterBenchmark("BM_PaintPreview", BM_PaintPreview)->Unit(benchmark::kMicrosecond);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fprintf(reporter.summary(),
                 "\nopen a new picture dialog, 1,240 records / empty page: %.2f (goal 1.5)\n"
                 "choose a %d x %d JPEG to the painted preview / DecodeJpeg: %.2f (goal 1.5)\n"
                 "ten filter changes / ten effects: %.2f (goal 1.5)\n"
                 "one paint of the preview / ten effects: %.2f\n",
                 reporter.ratio("BM_OpenNewDialogFullPage", "BM_OpenNewDialogEmptyPage"),
                 pictureWidth(), pictureHeight(),
                 reporter.ratio("BM_ChooseLargeJpeg", "BM_DecodeJpeg"),
                 reporter.ratio("BM_TenFilterChanges", "BM_TenEffects"),
                 reporter.ratio("BM_PaintPreview", "BM_TenEffects"));
    benchmark::Shutdown();
    return reporter.exitStatus();
}
