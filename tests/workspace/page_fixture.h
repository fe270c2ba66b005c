#pragma once

#include "core/records.h"
#include "core/typed_file.h"
#include "platform/testing/temp_root.h"
#include "record_samples.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <QStringList>
#include <memory>

namespace workspace::testing {

// A language table with the texts the page routines compare with.
inline core::LangTable fixtureLang() {
    QStringList lines;
    for (int i = 0; i <= 360; ++i) {
        lines << QString::number(i) + u',';
    }
    auto set = [&](int n, const char* text) { lines[n] = QString::number(n) + u',' + text; };
    set(2, "The element file of page");
    set(3, "is missing.");
    set(14, "Cannot write the element file.");
    set(19, "The page journal is missing.");
    set(91, "Untitled");
    set(120, "[colour]");
    set(121, "[gradient]");
    set(122, "[disappear]");
    set(123, "[background off]");
    set(124, "[sound off]");
    set(168, "Zone");
    set(170, "[keywords]");
    return core::LangTable(lines);
}

using coretest::element;

// A work folder at C:\prog\base with a page table, and a page model over it.
struct PageFixture {
    platform::testing::TempRoot root;
    WorkspaceState state;
    std::unique_ptr<PageModel> model;
    QStringList warnings;

    PageFixture() {
        root.writeFile("c/prog/base/.keep", "");
        root.fs().deleteFile(platform::VPath("C:\\prog\\base\\.keep"));
        state.AppDir = QStringLiteral("C:\\prog");
        state.MemoLang = fixtureLang();
        state.ProjectWidth = 640;
        state.ProjectHeight = 480;
        model = std::make_unique<PageModel>(state, root.fs());
        QObject::connect(model.get(), &PageModel::warning,
                         [this](const QString& t) { warnings << t; });
        model->AllocRowPositions();
    }

    platform::VPath base(const QString& name) const {
        return platform::VPath(QStringLiteral("C:\\prog\\base\\") + name);
    }
    // Writes an element file for a page: record 0 then the records.
    void writeAct(int page, const std::vector<core::TElementRecord>& records) {
        core::writeRecordFile(root.fs(), base(QString::number(page) + ".ACT"), records);
    }
    void writePages(const std::vector<core::TPageRecord>& pages) {
        state.PagesFile.close();
        core::writeRecordFile(root.fs(), base("PAGES.TAE"), pages);
        state.PagesFile.open(root.fs(), base("PAGES.TAE"));
    }
    std::vector<core::TElementRecord> readFile(const QString& name) {
        auto all = core::readRecordFile<core::TElementRecord>(root.fs(), base(name));
        if (!all.empty()) all.erase(all.begin());
        return all;
    }
    // Opens page n as the current page.
    void openPage(int page) {
        state.CurrentPage = page;
        model->ClearGrid();
        model->LoadPage(page);
    }
};

}  // namespace workspace::testing
