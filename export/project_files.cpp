#include "export/project_files.h"

#include "core/typed_file.h"
#include "export/messages.h"
#include "export/page_printouts.h"
#include "media/media_toolbox.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/fonts.h"
#include "platform/fs.h"
#include "platform/prompter.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "workspace/context.h"
#include "workspace/page_model.h"

#include <QLocale>
#include <QPainter>

namespace exporting {

namespace {

using platform::VPath;

bool isMediaKind(int kind) { return kind >= 1 && kind <= 29; }

QString projectStem(const QString& projectFileName) {
    const QString name = VPath(projectFileName).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

std::vector<core::TElementRecord> journalRecords(workspace::WorkspaceContext& ctx, int page) {
    auto all = core::readRecordFile<core::TElementRecord>(ctx.fs, ctx.page.jouPath(page));
    return all;  // record 0 included: indexes are the journal's
}

void tellNotFound(workspace::WorkspaceContext& ctx, const QString& path) {
    ctx.prompter.warningBox(ctx.msg(msg::kMediaNotFoundBefore) + u' ' + path + u' ' +
                            ctx.msg(msg::kMediaNotFoundAfter));
}

}  // namespace

std::vector<core::TPageRecord> ReopenPageTable(workspace::WorkspaceContext& ctx) {
    auto& s = ctx.state;
    const VPath table = s.pagesPath();
    if (!ctx.fs.isFile(table)) {
        return {};
    }
    s.PagesFile.close();
    s.PagesFile.open(ctx.fs, table);
    const auto all = s.PagesFile.readAll();
    if (all.empty()) {
        s.CurrentPage = 0;
    } else {
        s.PageIndex = 0;
    }
    std::vector<core::TPageRecord> live;
    for (const auto& p : all) {
        if (!p.isDeleted()) {
            live.push_back(p);
        }
    }
    return live;
}

// Inventory ------------------------------------------------------------------

ProjectInventory::ProjectInventory(workspace::WorkspaceContext& ctx, media::MediaToolbox& media)
    : ctx_(ctx), media_(media) {}

std::optional<QString> ProjectInventory::locate(const QString& path, bool searchAllDrives) {
    auto& drives = ctx_.state.Drives;
    const auto holds = [&](const QString& drive) {
        return !drive.isEmpty() && ctx_.fs.isFile(VPath(drive + path));
    };
    if (holds(drives.MediaDrive)) {
        return drives.MediaDrive + path;
    }
    std::vector<QString> order(drives.KnownDrives.begin(), drives.KnownDrives.end());
    order.push_back(drives.CdDrive);
    for (const QString& drive : order) {
        if (holds(drive)) {
            drives.MediaDrive = drive;
            return drive + path;
        }
    }
    if (searchAllDrives && media_.SearchAllDrives(path)) {
        return drives.MediaDrive + path;
    }
    return std::nullopt;
}

void ProjectInventory::add(const QString& line) {
    if (mode_ == Mode::All) {
        if (seen_.contains(line)) {
            return;
        }
        seen_.insert(line);
    }
    lines_ << line;
}

QStringList ProjectInventory::fill(Mode mode) {
    mode_ = mode;
    lines_.clear();
    seen_.clear();
    if (!ctx_.fs.isFile(ctx_.state.pagesPath())) {
        return {};
    }
    const auto pages = ReopenPageTable(ctx_);
    const QString project = ctx_.state.ProjectFileName;
    const VPath stem = VPath(project).parent().child(projectStem(project));
    add(project);
    add(stem.text() + QStringLiteral(".ovp"));
    add(stem.text() + QStringLiteral(".ini"));
    if (ctx_.fs.isFile(VPath(stem.text() + QStringLiteral(".pmg")))) {
        add(stem.text() + QStringLiteral(".pmg"));
    }
    add(QStringLiteral(" "));
    const QString open284 = ctx_.msg(msg::kActionOpenFile);
    const QString run285 = ctx_.msg(msg::kActionRunWithFile);
    const QString print288 = ctx_.msg(msg::kActionPrintTextFile);
    for (const auto& page : pages) {
        if (!ctx_.fs.isFile(ctx_.page.jouPath(page.PageNumber))) {
            continue;
        }
        add(QStringLiteral(" "));
        if (mode == Mode::ByPage) {
            add(QStringLiteral("--------") + ctx_.msg(msg::kPageWord) +
                QString::number(page.PageNumber) + QStringLiteral("    ") + page.Title +
                QStringLiteral(" --------"));
        }
        auto records = journalRecords(ctx_, page.PageNumber);
        for (size_t i = 1; i < records.size(); ++i) {
            const auto& r = records[i];
            if (r.Action == open284 || r.Action == run285 || r.Action == print288) {
                add(r.ActionParam1);
                if (r.Action == run285) {
                    add(r.ActionParam2);
                }
            }
            if ((isMediaKind(r.Kind) || r.Kind == 61) && r.FileName.startsWith(u'\\')) {
                if (const auto found = locate(r.FileName, true)) {
                    add(*found);
                } else {
                    tellNotFound(ctx_, r.FileName);
                }
            }
        }
    }
    return lines_;
}

bool WriteInventoryFile(workspace::WorkspaceContext& ctx, const QStringList& lines) {
    try {
        ctx.fs.writeTextLines(ctx.state.appPath(QStringLiteral("$impr.txt")), lines);
        return true;
    } catch (const platform::Error&) {
        return false;
    }
}

void PrintInventory(workspace::WorkspaceContext& ctx, const platform::PrintSetup& setup,
                    const QStringList& lines, const QFont& font, const QString& caption,
                    const QString& comboText) {
    if (!ctx.services.printers) {
        return;
    }
    const QDateTime now =
        ctx.services.clock ? ctx.services.clock->now() : QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    const QString when = locale.toString(now.date(), QLocale::ShortFormat) +
                         ctx.msg(msg::kHeadingAt) + u' ' +
                         locale.toString(now.time(), QLocale::ShortFormat);
    for (int copy = 0; copy < setup.copies; ++copy) {
        auto session = ctx.services.printers->startJob(setup, ctx.state.ProjectFileName);
        SheetWriter sheet(*session, ctx.msg(msg::kPrinterFont));
        QFont chosen = font;
        const int points = font.pointSize() > 0 ? font.pointSize() : 8;
        chosen.setPixelSize(std::max(1, platform::MulDiv(points, sheet.dpi(), 72)));
        const LineMetrics m = LineMetrics::ofFontHeight(chosen.pixelSize(), sheet.height());
        const LineMetrics m14 = LineMetrics::of(14, sheet.dpi(), sheet.height());
        const int L = m.lineHeight;
        const int upperRule = 3 * L;
        int sheetNumber = 1;
        const auto heading = [&] {
            sheet.setPoints(8);
            sheet.text(0, 0, ctx.msg(msg::kHeadingProject) + u' ' + ctx.state.ProjectFileName +
                                 u'.');
            sheet.text(0, L,
                       ctx.msg(msg::kHeadingPrinted) + u' ' + when +
                           (sheetNumber == 1 ? ctx.msg(msg::kHeadingFirstSheet)
                                             : ctx.msg(msg::kHeadingSheet) + u' ' +
                                                   QString::number(sheetNumber) + u'.'));
            sheet.setPoints(14);
            sheet.text(1000, upperRule, caption + QStringLiteral(" :     ") + comboText);
            sheet.line(0, upperRule, sheet.width() - 1, upperRule);
            sheet.line(0, upperRule + m14.lineHeight, sheet.width() - 1,
                       upperRule + m14.lineHeight);
            sheet.setFont(chosen);
            return upperRule + 2 * m14.lineHeight;
        };
        const auto borders = [&](int bottom, int bottomLine) {
            sheet.line(0, upperRule, 0, bottom);
            sheet.line(sheet.width() - 1, upperRule, sheet.width() - 1, bottom);
            sheet.line(0, bottomLine, sheet.width() - 1, bottomLine);
        };
        int y = heading();
        int count = 5;
        for (const QString& line : lines) {
            if (y + L > sheet.height() && count > 5) {
                borders(y, sheet.height() - 1);
                sheet.newSheet();
                ++sheetNumber;
                y = heading();
                count = 5;
            }
            sheet.text(20, y, line);
            y += L;
            ++count;
            if (count >= m.linesPerSheet) {
                borders(y, sheet.height() - 1);
                sheet.newSheet();
                ++sheetNumber;
                y = heading();
                count = 5;
            }
        }
        borders(y, y);
        session->finish();
    }
}

// Copy files -----------------------------------------------------------------

CopyFolders CopyFolders::of(const QString& folder, const QString& images, const QString& sounds,
                            const QString& videos) {
    return {folder, folder + u'\\' + images, folder + u'\\' + sounds, folder + u'\\' + videos};
}

QString DefaultCopyFolder(const QString& projectFileName) {
    QString name = projectStem(projectFileName);
    for (QChar& c : name) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - u'a' + u'A');
        }
    }
    return QStringLiteral("C:\\MEDIA") + name;
}

namespace {

class MediaCopier {
public:
    MediaCopier(workspace::WorkspaceContext& ctx, ProjectInventory& lookup,
                const CopyFolders& folders)
        : ctx_(ctx), lookup_(lookup), folders_(folders) {}

    // Copies the record's media; true when it was handled (found).
    bool copyRecord(core::TElementRecord& r, int page) {
        const auto found = lookup_.locate(r.FileName, false);
        if (!found) {
            tellNotFound(ctx_, r.FileName);
            return false;
        }
        const QString name = VPath(r.FileName).fileName();
        VPath target;
        if (r.Kind == 1) {
            target = VPath(folders_.CopySoundsFolder).child(name);
        } else if (r.Kind == 2) {
            target = VPath(folders_.CopyVideosFolder).child(name);
        } else {
            target = pageFolder(page).child(name);
        }
        copyInto(VPath(*found), target, r.FileName, core::TElementRecord::kFileNameCap);
        if (r.Kind == 24 && !r.Text.isEmpty()) {
            if (const auto sound = lookup_.locate(r.Text, false)) {
                copyInto(VPath(*sound), pageFolder(page).child(VPath(r.Text).fileName()), r.Text,
                         core::TElementRecord::kTextCap);
            } else {
                tellNotFound(ctx_, r.Text);
            }
        }
        return true;
    }

private:
    VPath pageFolder(int page) {
        const VPath folder = VPath(folders_.CopyImagesFolder).child(QString::number(page));
        if (!ctx_.fs.isDir(folder)) {
            ctx_.fs.makePath(folder);
        }
        return folder;
    }

    void copyInto(const VPath& source, const VPath& target, QString& field, int cap) {
        if (!ctx_.fs.exists(target)) {
            try {
                ctx_.fs.copyFile(source, target, false);
            } catch (const platform::Error&) {
                // A failed copy is not reported; the field keeps its value.
            }
        }
        if (!ctx_.fs.isFile(target)) {
            return;
        }
        const QString driveLess = target.text().mid(2);
        if (driveLess.size() > cap) {
            tellNotFound(ctx_, target.text());
            return;
        }
        field = driveLess;
    }

    workspace::WorkspaceContext& ctx_;
    ProjectInventory& lookup_;
    const CopyFolders& folders_;
};

// The main window's element file, closed for the copy of a journal over
// it and open again on every path.
class ActFileReopener {
public:
    explicit ActFileReopener(workspace::WorkspaceContext& ctx)
        : ctx_(ctx), wasOpen_(ctx.state.ActFile.isOpen()) {
        ctx_.state.ActFile.close();
    }
    ~ActFileReopener() {
        if (!wasOpen_) {
            return;
        }
        try {
            ctx_.page.reopenActFile();
        } catch (const platform::Error&) {
            // Told by the next command that reads it.
        }
    }
    ActFileReopener(const ActFileReopener&) = delete;
    ActFileReopener& operator=(const ActFileReopener&) = delete;

private:
    workspace::WorkspaceContext& ctx_;
    bool wasOpen_;
};

}  // namespace

void CopyProjectFiles(workspace::WorkspaceContext& ctx, media::MediaToolbox& media,
                      const CopyFolders& folders) {
    std::optional<platform::BusyCursor> busy(std::in_place, ctx.services.cursor);
    for (const QString& folder : {folders.CopyFolder, folders.CopyImagesFolder,
                                  folders.CopySoundsFolder, folders.CopyVideosFolder}) {
        if (!ctx.fs.isDir(VPath(folder))) {
            ctx.fs.makePath(VPath(folder));
        }
    }
    if (!ctx.fs.isFile(ctx.state.pagesPath())) {
        return;
    }
    ProjectInventory lookup(ctx, media);
    MediaCopier copier(ctx, lookup, folders);
    for (const auto& page : ReopenPageTable(ctx)) {
        const VPath jou = ctx.page.jouPath(page.PageNumber);
        if (!ctx.fs.isFile(jou)) {
            continue;
        }
        auto records = journalRecords(ctx, page.PageNumber);
        int copied = 0;
        for (size_t i = 1; i < records.size(); ++i) {
            auto& r = records[i];
            if (isMediaKind(r.Kind) && r.FileName.startsWith(u'\\') &&
                copier.copyRecord(r, page.PageNumber)) {
                ++copied;
            }
        }
        if (copied == 0) {
            continue;
        }
        records.erase(records.begin());
        ctx.state.JouFile.close();
        core::writeRecordFile(ctx.fs, jou, records);
        ctx.state.Modified = 1;
        ActFileReopener reopen(ctx);
        ctx.fs.copyFile(jou, ctx.page.actPath(page.PageNumber), true);
    }
    if (ctx.state.ActFile.isOpen()) {
        ctx.page.FillGridFromPage();
    }
    busy.reset();
    ctx.prompter.warningBox(ctx.msg(msg::kFilesCopied));
}

}  // namespace exporting
