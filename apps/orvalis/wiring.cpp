#include "apps/orvalis/wiring.h"

#include "elements/form_son.h"
#include "elements/form_text.h"
#include "elements/form_vid.h"
#include "elements/form_vis.h"
#include "elements/form_zone.h"
#include "elements/keyword_list_dialog.h"
#include "elements/long_text_dialog.h"
#include "elements/media_routines.h"
#include "elements/page_list_view.h"
#include "elements/panorama_dialog.h"
#include "elements/position_editor.h"
#include "elements/strip_dialog.h"
#include "export/export_dialogs.h"
#include "export/print_dialog.h"
#include "export/project_files_dialogs.h"
#include "media/media_toolbox.h"
#include "platform/errors.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/services.h"
#include "workspace/commands.h"
#include "workspace/context.h"
#include "workspace/element_dialogs.h"
#include "workspace/general_properties.h"
#include "workspace/keyword_dialogs.h"
#include "workspace/main_window.h"
#include "workspace/startup_dialogs.h"
#include "workspace/project_properties.h"
#include "workspace/store_host.h"

#include <QListWidget>

namespace orvalis {

std::optional<QString> ProgramFolder(const platform::FileSystem& fs,
                                     const platform::NativePath& nativeFolder) {
    const auto folder = fs.toVirtual(nativeFolder);
    if (!folder) {
        return std::nullopt;
    }
    QString text = folder->text();
    while (text.size() > 3 && text.endsWith(u'\\')) {
        text.chop(1);
    }
    if (text.endsWith(u'\\')) {
        text.chop(1);  // "C:\" -> "C:"
    }
    return text;
}

namespace {

// The storyboard list of the main window: built over the page replay, its
// items' clicks handed to the commands with each item's separator flag and
// entry, and the same items for the storyboard printout.
void wireStoryboard(workspace::TSommaire& window) {
    auto listView = std::make_shared<elements::PageListView>();
    auto& commands = window.commands();
    auto& hooks = commands.hooks();
    hooks.BuildPageListView = [listView](workspace::WorkspaceContext& ctx, QListWidget& list) {
        listView->BuildPageListView(ctx, list);
    };
    hooks.ClearPageListView = [listView](workspace::WorkspaceContext&) {
        listView->ClearPageListView();
    };
    hooks.StoryboardItems = [listView](workspace::WorkspaceContext& ctx, int page) {
        return listView->items(ctx, page);
    };
    platform::Prompter& prompter = *window.services().prompter;
    const auto guarded = [&prompter](auto&& command) {
        try {
            command();
        } catch (const platform::Error& e) {
            prompter.errorBox(e.message());
        }
    };
    elements::SetUpPageListView(
        *commands.ListView1,
        [&commands, guarded](bool separator, int entry) {
            guarded([&] { commands.ListViewClick(separator, entry); });
        },
        [&commands, guarded](bool separator, int entry) {
            guarded([&] { commands.ListViewDblClick(separator, entry); });
        });
    hooks.OpenCurrentListItem = [&commands, guarded](workspace::WorkspaceContext&) {
        if (QListWidgetItem* item = commands.ListView1->currentItem()) {
            const bool separator = item->data(elements::kListSeparatorRole).toBool();
            const int entry = item->data(elements::kListEntryRole).toInt();
            guarded([&] { commands.ListViewDblClick(separator, entry); });
        }
    };
}

}  // namespace

void WireMainWindow(workspace::TSommaire& window, workspace::SystemCopies& copies) {
    const platform::Services& services = window.services();
    // The toolbox works on the window's drive state: a file found leaves
    // its drive in MediaDrive, where the commands read it.
    auto media = std::make_shared<media::MediaToolbox>(
        elements::WorkspaceMediaHost(window.state(), *services.fs, *services.prompter));
    window.commands().setMediaFinder(
        [media](const QString& driveLessPath) { return media->FindMediaFile(driveLessPath); });
    window.setStartupDialogs(workspace::StandardStartupDialogs());
    window.commands().hooks().About = workspace::ShowAboutBox;
    // The storyboard printout prints what hooks().StoryboardItems builds,
    // and the main window shows the storyboard view it prints.
    window.commands().hooks().Print = [&window](workspace::WorkspaceContext& ctx) {
        exporting::ShowPrintDialog(
            ctx, [&window](workspace::WorkspaceContext& c, int page) {
                if (!window.commands().storyboardMode()) {
                    window.commands().PageClick(QStringLiteral("BListe"));
                }
                return c.hooks().StoryboardItems ? c.hooks().StoryboardItems(c, page)
                                                 : std::vector<workspace::StoryboardItem>{};
            });
    };
    auto exportGlobals = std::make_shared<exporting::ExportGlobals>();
    window.commands().hooks().ProjectFiles = [media](workspace::WorkspaceContext& ctx) {
        exporting::ShowProjectFiles(ctx, *media);
    };
    window.commands().hooks().RunExportDialogs = [media,
                                                  exportGlobals](workspace::WorkspaceContext& ctx) {
        exporting::RunExportDialogs(ctx, *exportGlobals, *media);
    };
    window.commands().hooks().PositionEditor = elements::RunPositionEditor;
    wireStoryboard(window);
    window.commands().hooks().GeneralProperties =
        [](workspace::WorkspaceContext& ctx, std::optional<workspace::ExternalProgram> program) {
            workspace::ShowGeneralProperties(ctx, program);
        };
    window.commands().hooks().ProjectProperties = [&copies](workspace::WorkspaceContext& ctx) {
        workspace::ShowProjectProperties(ctx, copies);
    };
    window.commands().hooks().KeywordList = [](workspace::WorkspaceContext& ctx) {
        workspace::ShowKeywordListDialog(ctx);
    };
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::FormVis, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormVis>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::formperso, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::Tformperso>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::Formanim, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormanim>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::Formmot, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormmot>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::FormLgT, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormLgT>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::vpan, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::Tvpan>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::Formtext, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormtext>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::FormZone, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormZone>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::Formvid, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormvid>(ctx, ctx.dialogParent());
        });
    window.commands().elementDialogs().add(
        workspace::ElementDialogClass::FormSon, [](workspace::WorkspaceContext& ctx) {
            return std::make_unique<elements::TFormSon>(ctx, ctx.dialogParent());
        });
}

AuthoringTool::AuthoringTool(const platform::Services& services, const QString& appDir,
                             const QStringList& arguments)
    : window_(std::make_unique<workspace::TSommaire>(services, appDir, arguments)),
      storeHost_(std::make_unique<workspace::MainWindowStoreHost>(*window_)),
      systemCopies_(window_->state(), *services.fs, services.systemFolder, services.autostart),
      store_(std::make_unique<workspace::ProjectStore>(
          window_->state(), *services.fs, window_->page(), *storeHost_, systemCopies_)) {
    window_->setProjectStore(store_.get());
    WireMainWindow(*window_, systemCopies_);
}

AuthoringTool::~AuthoringTool() = default;

}  // namespace orvalis
