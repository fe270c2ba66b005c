// The printouts and the file inventory without widgets (also run under the
// sanitizers): a context and a prompter of the test's own, the recording
// printers at 100 dpi.
#include "../workspace/page_fixture.h"
#include "export/page_printouts.h"
#include "export/project_files.h"
#include "media/media_toolbox.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/recording_printer.h"
#include "workspace/command_hooks.h"
#include "workspace/context.h"

#include <gtest/gtest.h>

using namespace exporting;
using namespace workspace;
using coretest::element;
using platform::VPath;

namespace {

// Answers the print dialog with its copies and records the boxes.
struct ModelPrompter : platform::Prompter {
    QStringList boxes;
    int copies = 1;
    int runModal(QDialog&) override { return 2; }
    void plainMessage(const QString& t) override { boxes << t; }
    void errorBox(const QString& t) override { boxes << "error: " + t; }
    void warningBox(const QString& t) override { boxes << t; }
    void beep() override {}
    std::optional<VPath> chooseOpenFile(const FileDialog&) override { return std::nullopt; }
    std::optional<VPath> chooseSaveFile(const FileDialog&) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::optional<QFont> chooseFont(const QFont& f) override { return f; }
    std::optional<platform::PrintSetup> choosePrinter(const platform::PrintSetup& s) override {
        auto chosen = s;
        chosen.copies = copies;
        return chosen;
    }
    std::optional<platform::PrintSetup> choosePageSetup(const platform::PrintSetup& s) override {
        return s;
    }
};

class ModelContext final : public WorkspaceContext {
public:
    ModelContext(WorkspaceState& state, const platform::Services& services, PageModel& page)
        : WorkspaceContext(state, services, page) {}
    void openHelp(const QString&, const QString&) override {}
    int choosePage() override { return 0; }
    void FillTransitionCombo(QComboBox&) override {}
    void FillTransitionNames(QComboBox&) override {}
    QWidget* dialogParent() override { return nullptr; }
    CommandHooks& hooks() override { return hooks_; }
    void closeAfterWriteFailure(const QString&) override {}

private:
    CommandHooks hooks_;
};

struct ModelFixture : workspace::testing::PageFixture {
    ModelPrompter prompter;
    platform::testing::RecordingPrinters printers{100};
    platform::testing::FakeClock clock;
    platform::Services services;
    std::unique_ptr<ModelContext> ctx;
    std::unique_ptr<media::MediaToolbox> media;

    ModelFixture() {
        QStringList lang;
        for (int n = 0; n < 1000; ++n) lang << QString::number(n) + ",M" + QString::number(n);
        state.MemoLang = core::LangTable(lang);
        state.ProjectFileName = "C:\\proj\\trip.OVJ";
        state.Drives.MediaDrive = "C:";
        services.fs = &root.fs();
        services.prompter = &prompter;
        services.printers = &printers;
        services.clock = &clock;
        ctx = std::make_unique<ModelContext>(state, services, *model);
        media::MediaHost host;
        host.fs = &root.fs();
        host.drives = &state.Drives;
        media = std::make_unique<media::MediaToolbox>(host);
        writePages({{1, "One"}, {2, "Two"}});
        state.CurrentPage = 1;
    }
    void writeJournal(int page, const std::vector<core::TElementRecord>& records) {
        core::writeRecordFile(root.fs(), base(QString::number(page) + ".Jou"), records);
    }
};

TEST(PagePrintoutsModel, EachCopyIsAJobOfTheSameOperationsEndedOnEveryPage) {
    ModelFixture f;
    f.writeJournal(1, {element(3, 1, "\\a.jpg"), element(3, 5, "\\b.jpg")});
    f.prompter.copies = 2;
    PagePrintouts(*f.ctx).PrintAllPagesListing();
    ASSERT_EQ(f.printers.jobs().size(), 4u);
    const auto first = platform::testing::OperationLines(f.printers.jobs()[0], 100);
    EXPECT_EQ(first, platform::testing::OperationLines(f.printers.jobs()[1], 100));
    EXPECT_TRUE(first.contains("text 10 163 8 \"M160\"")) << first.join('\n').toStdString();
    for (const auto& job : f.printers.jobs()) EXPECT_TRUE(job.finished);
    EXPECT_EQ(f.state.CurrentPage, 1);
    EXPECT_TRUE(f.prompter.boxes.isEmpty());
}

TEST(ProjectFilesModel, AllKeepsEachLineOnceAndCopyFilesTwiceChangesNothingMore) {
    ModelFixture f;
    f.root.writeFile("c/media/a.jpg", "a");
    f.root.writeFile("c/media/s.wav", "s");
    f.writeJournal(1, {element(3, 1, "\\media\\a.jpg"), element(1, 1, "\\media\\s.wav")});
    f.writeJournal(2, {element(3, 1, "\\media\\a.jpg")});
    ProjectInventory inventory(*f.ctx, *f.media);
    EXPECT_EQ(inventory.ListeFichierUtile(),
              (QStringList{"C:\\proj\\trip.OVJ", "C:\\proj\\trip.ovp", "C:\\proj\\trip.ini", " ",
                           "C:\\media\\a.jpg", "C:\\media\\s.wav"}));
    EXPECT_EQ(inventory.ListeFichier().count("C:\\media\\a.jpg"), 2);

    const auto folders = CopyFolders::of("C:\\OUT", "IMAGES", "SOUNDS", "VIDEOS");
    CopyProjectFiles(*f.ctx, *f.media, folders);
    const auto after = f.readFile("2.Jou");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].FileName, "\\OUT\\IMAGES\\2\\a.jpg");
    EXPECT_EQ(f.readFile("1.Jou")[1].FileName, "\\OUT\\SOUNDS\\s.wav");
    const QByteArray once = f.root.readFile("c/prog/base/1.Jou");
    CopyProjectFiles(*f.ctx, *f.media, folders);
    EXPECT_EQ(f.root.readFile("c/prog/base/1.Jou"), once);
    EXPECT_EQ(f.prompter.boxes, (QStringList{"M4", "M4"}));
}

}  // namespace
