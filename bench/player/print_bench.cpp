// PrintTextFile of a 10,000-line file into a PDF file through the desktop's
// printers (QPrinter's PDF output), against its baseline measured in the
// same run: the same lines, already in memory, drawn with one QPainter onto
// a QPdfWriter of the same page, resolution and font, a sheet every 60
// lines (goal: at most 1.5x). The ratio is printed at the end.
#include "bench/support/ratio_reporter.h"
#include "platform/fonts.h"
#include "platform/qt_printer.h"
#include "platform/testing/temp_root.h"
#include "player/printing.h"
#include "player_fixture.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <chrono>
#include <limits>

namespace {

constexpr int kLines = 10000;

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString lineText(int i) {
    return QStringLiteral("%1 The quick brown fox jumps over the lazy dog, line by line.")
        .arg(i, 5, 10, QLatin1Char('0'));
}

// The print and font dialogs accepted at once: a PDF file at 300 dpi.
class AcceptingPrompter : public playertest::RecordingPrompter {
public:
    std::optional<platform::PrintSetup> choosePrinter(const platform::PrintSetup&) override {
        return setup;
    }
    std::optional<QFont> chooseFont(const QFont&) override { return font; }
    platform::PrintSetup setup;
    QFont font;
};

void BM_PrintTextFile(benchmark::State& state) {
    platform::testing::TempRoot root;
    QByteArray text;
    QStringList lines;
    for (int i = 0; i < kLines; ++i) {
        lines << lineText(i);
        text += lineText(i).toLatin1() + "\r\n";
    }
    root.writeFile("c/notes.txt", text);
    root.writeFile("c/out/.keep", "");
    AcceptingPrompter prompter;
    prompter.setup.pdfFile = platform::VPath("C:\\out\\printed.pdf");
    prompter.font = platform::MakeFont(QStringLiteral("DejaVu Sans"), 10);
    platform::SystemPrinters printers(root.fs());
    player::PlayerPrinting printing({printers, prompter, {}, {}});

    const QSize page = prompter.setup.printableSizePixels();
    const int height = player::PrinterFontHeight(10, 300);
    const player::TextSheetLayout layout = player::TextSheetLayoutOf(page.height(), height);
    QFont baseFont = prompter.font;
    baseFont.setPixelSize(-height);
    const QString baseline = root.native("c/out/baseline.pdf");

    double fastestBase = std::numeric_limits<double>::max();
    double fastestPrint = std::numeric_limits<double>::max();
    for (auto _ : state) {
        const double base = secondsOf([&] {
            QPdfWriter writer(baseline);
            writer.setResolution(300);
            writer.setPageLayout(prompter.setup.pageLayout());
            QPainter painter(&writer);
            painter.setFont(baseFont);
            const int ascent = QFontMetrics(baseFont, &writer).ascent();
            int onSheet = 0;
            for (const QString& line : lines) {
                if (onSheet == layout.linesPerSheet) {
                    writer.newPage();
                    painter.setFont(baseFont);
                    onSheet = 0;
                }
                painter.drawText(QPoint(3, onSheet * layout.lineStep + ascent), line);
                ++onSheet;
            }
        });
        const double print =
            secondsOf([&] { printing.PrintTextFile(root.fs(), platform::VPath("C:\\notes.txt")); });
        fastestBase = std::min(fastestBase, base);
        fastestPrint = std::min(fastestPrint, print);
        state.SetIterationTime(print);
    }
    if (!root.fileExists("c/out/printed.pdf")) {
        state.SkipWithError("no PDF was printed");
        return;
    }
    state.counters["lines_per_sheet"] = layout.linesPerSheet;
    state.counters["baseline_ms"] = fastestBase * 1e3;
    state.counters["ratio"] = fastestPrint / fastestBase;
}

BENCHMARK(BM_PrintTextFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::QuickMode() ? 1 : 5);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!bench::InitializeBenchmarks(argc, argv)) {
        return 1;
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.counters.count("BM_PrintTextFile")) {
        const auto& c = reporter.counters["BM_PrintTextFile"];
        if (c.count("ratio")) {
            std::fprintf(reporter.summary(), "PrintTextFile / one QPainter onto a PDF: %.2fx\n",
                         double(c.at("ratio")));
        }
    }
    return reporter.exitStatus();
}
