#include "elements/page_list_view.h"

#include "core/typed_file.h"
#include "elements/media_routines.h"
#include "elements/storyboard.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "widgets/message_boxes.h"
#include "workspace/context.h"
#include "workspace/page_model.h"
#include "workspace/page_table.h"

#include <QComboBox>
#include <QIcon>
#include <QListWidget>
#include <QPixmap>
#include <QTextEdit>

namespace elements {

namespace {

// The project's keywords, in file order; MOTS.PMG is only read, never made.
QStringList projectKeywords(workspace::WorkspaceContext& ctx) {
    QStringList keywords;
    const auto path = ctx.state.basePath(QStringLiteral("MOTS.PMG"));
    if (!ctx.fs.isFile(path)) {
        return keywords;
    }
    const auto records = core::readRecordFile<core::TKeywordRecord>(ctx.fs, path);
    for (std::size_t i = 1; i < records.size(); ++i) {
        if (!records[i].Keyword.isEmpty()) {
            keywords << records[i].Keyword;
        }
    }
    return keywords;
}

}  // namespace

PageListView::PageListView() {
    ComboView = new QComboBox();
    ComboView->setObjectName(QStringLiteral("ComboView"));
    RichView = new QTextEdit();
    RichView->setObjectName(QStringLiteral("RichView"));
    RichView->setLineWrapMode(QTextEdit::WidgetWidth);
}

PageListView::~PageListView() {
    delete ComboView;
    delete RichView;
}

std::vector<workspace::StoryboardItem> PageListView::items(workspace::WorkspaceContext& ctx,
                                                            int page) {
    platform::BusyCursor busy(ctx.services.cursor);
    std::vector<core::TElementRecord> journal;
    try {
        const auto path = ctx.page.jouPath(page);
        if (!ctx.fs.isFile(path)) {
            return {};
        }
        journal = core::readRecordFile<core::TElementRecord>(ctx.fs, path);
        ComboView->clear();
        ComboView->addItems(projectKeywords(ctx));
    } catch (const platform::Error& e) {
        ctx.prompter.errorBox(e.message());
        return {};
    }
    ElementMedia media(ctx.state, ctx.fs, ctx.prompter);
    StoryboardSource source;
    source.pageWidth = ctx.state.ProjectWidth;
    source.pageHeight = ctx.state.ProjectHeight;
    source.pageTitle = [&ctx](int number) {
        return workspace::PageTable(ctx.state, ctx.fs).PageTitleOfNumber(number);
    };
    source.paintKeywordList = [this, &media](media::PictureTarget& c,
                                             const core::TElementRecord& r) {
        return PaintKeywordListControl(media, ComboView, c, r);
    };
    source.paintLongText = [this, &media](media::PictureTarget& c,
                                          const core::TElementRecord& r) {
        return PaintLongTextControl(media, RichView, c, r);
    };
    source.showMessage = [&ctx](const QString& text) { widgets::ShowMessageOk(ctx.prompter, text); };
    source.errorBox = [&ctx](const QString& text) { ctx.prompter.errorBox(text); };
    return BuildStoryboard(journal, source, media.toolbox());
}

void PageListView::BuildPageListView(workspace::WorkspaceContext& ctx, QListWidget& list) {
    ClearPageListView();
    const auto built = items(ctx, ctx.state.CurrentPage);
    list.setIconSize(StoryboardThumbnailSize(ctx.state.ProjectWidth, ctx.state.ProjectHeight));
    for (const auto& item : built) {
        images_.push_back(item.image);
        entries_ << QString::number(item.entry);
        auto* listItem = new QListWidgetItem(item.caption, &list);
        if (!item.image.isNull()) {
            listItem->setIcon(QIcon(QPixmap::fromImage(item.image)));
        }
        listItem->setData(kListEntryRole, item.entry);
        listItem->setData(kListSeparatorRole, item.separator);
    }
}

void PageListView::ClearPageListView() {
    images_.clear();
    entries_.clear();
}

void SetUpPageListView(QListWidget& list, ListItemHandler click, ListItemHandler doubleClick) {
    list.setViewMode(QListView::IconMode);
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setWordWrap(true);
    const auto handOver = [](const ListItemHandler& handler) {
        return [handler](QListWidgetItem* item) {
            if (item && handler) {
                handler(item->data(kListSeparatorRole).toBool(),
                        item->data(kListEntryRole).toInt());
            }
        };
    };
    QObject::connect(&list, &QListWidget::itemClicked, &list, handOver(click));
    QObject::connect(&list, &QListWidget::itemDoubleClicked, &list, handOver(doubleClick));
}

}  // namespace elements
