// The storyboard of a page against the positioning editor's replay of the
// same page, in the same run (goal 1.5, cold and warm).
//
// A 1024 x 768 page of 40 elements over six columns with two skips (so two
// separators): 20 JPEG pictures, 8 texts, 2 characters, two 3000-pixel
// panoramas, a keyword list, an RTF long text, a sound and 5 hot zones. The
// storyboard replays it whole and takes a thumbnail and a caption after
// every record; the editor replays it up to its last element with the same
// keyword list and long text painters. Cold: a new storyboard (its widgets
// and media routines) and a new editor toolbox per build; warm: kept.
#include "bench/support/ratio_reporter.h"
#include "core/typed_file.h"
#include "elements/media_routines.h"
#include "elements/page_list_view.h"
#include "elements/page_replay.h"
#include "media/media_toolbox.h"
#include "support/media_samples.h"
#include "tests/elements/dialog_fixture.h"
#include "widgets/look.h"

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QTextEdit>

#include <cstdio>
#include <memory>

namespace {

constexpr int kPageW = 1024;
constexpr int kPageH = 768;

core::TElementRecord record(int kind, int column, const QString& file, int x, int y, int w,
                            int h) {
    core::TElementRecord r;
    r.Kind = kind;
    r.Column = column;
    r.FileName = file;
    r.Left = x;
    r.Top = y;
    r.Width = w;
    r.Height = h;
    r.Speed = 50;
    r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
    return r;
}

QImage photo(int seed, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(image.rect(), QColor::fromHsv((seed * 37) % 360, 160, 200));
    for (int i = 0; i < 40; ++i) {
        p.fillRect((i * 97 + seed * 13) % w, (i * 53) % h, 120, 80,
                   QColor::fromHsv((seed * 11 + i * 29) % 360, 200, 120 + i % 100));
    }
    return image;
}

struct StoryDesk : elements::testing::DialogFixture {
    std::vector<core::TElementRecord> journal;

    void add(core::TElementRecord r) {
        r.Effect = msg(200);
        r.Transition = msg(220);
        r.Action = msg(280);
        journal.push_back(r);
    }

    StoryDesk() {
        state.ProjectWidth = kPageW;
        state.ProjectHeight = kPageH;
        for (int i = 0; i < 20; ++i) {
            root.writeFile(QStringLiteral("drive-d/P%1.JPG").arg(i),
                           mediatest::EncodeJpeg(photo(i, kPageW, kPageH)));
        }
        root.writeFile("drive-d/STRIP.JPG", mediatest::EncodeJpeg(photo(50, 800, 150)));
        root.writeFile("drive-d/PAN.JPG", mediatest::EncodeJpeg(photo(60, 3000, kPageH)));
        root.writeFile("drive-d/LONG.RTF",
                       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 A long "
                       "\\b text\\b0  of the page, over a few lines.\\par And a second "
                       "paragraph.\\par}");
        std::vector<core::TKeywordRecord> keywords(4);
        keywords[0].Keyword = QStringLiteral("Garden");
        keywords[1].Keyword = QStringLiteral("House");
        keywords[2].Keyword = QStringLiteral("River");
        core::writeRecordFile(root.fs(), state.basePath(QStringLiteral("MOTS.PMG")), keywords);

        journal.push_back(core::TElementRecord{});
        // The picture rows 3..22 over columns 1, 2, 3, 5, 6 and 8.
        const int columns[] = {1, 2, 3, 5, 6, 8};
        int picture = 0;
        for (int column : columns) {
            if (column == 1) {
                add(record(1, 1, QStringLiteral("\\SOUND.WAV"), 0, 0, 0, 0));
            }
            for (int n = 0; n < (column == 1 ? 5 : 3) && picture < 20; ++n, ++picture) {
                const int k = 3 + picture;
                add(record(k, column, QStringLiteral("\\P%1.JPG").arg(picture),
                           k == 3 ? 0 : (picture * 41) % 600, k == 3 ? 0 : (picture * 29) % 400,
                           k == 3 ? kPageW : 400, k == 3 ? kPageH : 300));
            }
            if (column == 2 || column == 6) {
                auto c = record(24, column, QStringLiteral("\\STRIP.JPG"), 300, 300, 200, 150);
                c.Colour1 = 4;
                add(c);
                auto p = record(25, column, QStringLiteral("\\PAN.JPG"), 0, 0, kPageW, kPageH);
                p.Extra = QStringLiteral("3000");
                p.ActionParam2 = QString::number(kPageH);
                add(p);
            }
            if (column <= 5) {
                for (int t = 0; t < 2; ++t) {
                    auto r = record(30 + t, column, QStringLiteral("Line one,Line two"),
                                    20 + t * 300, 600, 260, 60);
                    r.Text = QStringLiteral("Arial,") + msg(130) + QStringLiteral(",12");
                    r.Effect = msg(145) + QStringLiteral(",0,2,2");
                    r.Colour1 = 0;
                    r.Colour2 = 0x808080;
                    journal.push_back(r);
                }
            }
            if (column == 5) {
                auto kw = record(60, column, QStringLiteral("Keywords"), 700, 40, 250, 30);
                kw.Text = QStringLiteral("Arial");
                kw.Extra2 = 12;
                kw.Colour2 = 0xFFFFFF;
                add(kw);
                auto lt = record(61, column, QStringLiteral("\\LONG.RTF"), 600, 400, 380, 300);
                lt.Text = QStringLiteral("Arial");
                lt.Extra2 = 12;
                lt.Speed = 1;
                add(lt);
            }
        }
        for (int z = 0; z < 5; ++z) {
            add(record(50 + z, 8, QStringLiteral("Zone"), 40 + z * 190, 700, 150, 50));
        }
        std::vector<core::TElementRecord> stored(journal.begin() + 1, journal.end());
        core::writeRecordFile(root.fs(), page->jouPath(1), stored);
    }

    elements::ReplayParameters editorParameters() const {
        elements::ReplayParameters p;
        p.pageWidth = kPageW;
        p.pageHeight = kPageH;
        p.stopIndex = int(journal.size()) - 1;
        p.limitColumn = journal.back().Column;
        p.limitRow = journal.back().Kind;
        return p;
    }
};

StoryDesk& desk() {
    static StoryDesk d;
    return d;
}

// The editor's replay with the editor's painters.
struct EditorReplay {
    elements::ElementMedia media;
    QComboBox combo;
    QTextEdit rich;
    elements::ReplayParameters p;
    elements::ReplayCanvas canvas;

    explicit EditorReplay(StoryDesk& d)
        : media(d.state, d.root.fs(), d.prompter), p(d.editorParameters()) {
        combo.addItem(QStringLiteral("Mot-Clé"));
        p.paintKeywordList = [this](media::PictureTarget& c, const core::TElementRecord& r) {
            return elements::PaintKeywordListControl(media, &combo, c, r);
        };
        p.paintLongText = [this](media::PictureTarget& c, const core::TElementRecord& r) {
            return elements::PaintLongTextControl(media, &rich, c, r);
        };
    }
    bool run(const std::vector<core::TElementRecord>& journal) {
        canvas.reset(kPageW, kPageH);
        return elements::ReplayPage(journal, p, media.toolbox(), canvas).reached;
    }
};

void BM_StoryboardWarm(benchmark::State& st) {
    auto& d = desk();
    elements::PageListView view;
    if (view.items(*d.ctx, 1).size() != 42 || !d.prompter.failures().isEmpty()) {
        st.SkipWithError("the storyboard was not built");
        return;
    }
    for (auto _ : st) {
        auto items = view.items(*d.ctx, 1);
        benchmark::DoNotOptimize(items.data());
    }
}

void BM_StoryboardCold(benchmark::State& st) {
    auto& d = desk();
    for (auto _ : st) {
        elements::PageListView view;
        auto items = view.items(*d.ctx, 1);
        benchmark::DoNotOptimize(items.data());
    }
}

void BM_EditorReplayWarm(benchmark::State& st) {
    auto& d = desk();
    EditorReplay replay(d);
    if (!replay.run(d.journal)) {
        st.SkipWithError("the page was not replayed");
        return;
    }
    for (auto _ : st) {
        const auto journal = core::readRecordFile<core::TElementRecord>(d.root.fs(),
                                                                        d.page->jouPath(1));
        benchmark::DoNotOptimize(replay.run(journal));
    }
}

void BM_EditorReplayCold(benchmark::State& st) {
    auto& d = desk();
    for (auto _ : st) {
        EditorReplay replay(d);
        const auto journal = core::readRecordFile<core::TElementRecord>(d.root.fs(),
                                                                        d.page->jouPath(1));
        benchmark::DoNotOptimize(replay.run(journal));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    widgets::ApplyOneLook(app);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    const int runs = bench::QuickMode() ? 1 : 5;
    using Bench = void (*)(benchmark::State&);
    const std::pair<const char*, Bench> benches[] = {
        {"BM_EditorReplayCold", BM_EditorReplayCold},
        {"BM_StoryboardCold", BM_StoryboardCold},
        {"BM_EditorReplayWarm", BM_EditorReplayWarm},
        {"BM_StoryboardWarm", BM_StoryboardWarm},
    };
    for (const auto& [name, fn] : benches) {
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Iterations(runs);
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto ratio = [&](const char* a, const char* b) {
        const double x = reporter.nsPerIteration[a];
        const double y = reporter.nsPerIteration[b];
        return (x > 0 && y > 0) ? x / y : 0.0;
    };
    std::fprintf(reporter.summary(),
                 "\nstoryboard of a 40-element page / the editor's replay of it, cold: %.2f "
                 "(goal 1.5)\n"
                 "storyboard of a 40-element page / the editor's replay of it, warm: %.2f "
                 "(goal 1.5)\n",
                 ratio("BM_StoryboardCold", "BM_EditorReplayCold"),
                 ratio("BM_StoryboardWarm", "BM_EditorReplayWarm"));
    benchmark::Shutdown();
    return reporter.exitStatus();
}
