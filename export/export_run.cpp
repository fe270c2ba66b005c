#include "export/export_run.h"

#include "core/element_pack.h"
#include "core/kinds.h"
#include "core/messages.h"
#include "core/page_archive.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "export/messages.h"
#include "platform/errors.h"
#include "platform/processes.h"
#include "platform/text.h"
#include "workspace/work_folder.h"

namespace exporting {

namespace {

using platform::VPath;

constexpr qint64 kChunkBytes = qint64(1) << 20;

// A picture too large for its archive entry.
struct PictureTooLarge {};

QString nameLessExtension(const QString& fileName) {
    return fileName.left(fileName.size() - 4);
}

bool isUpperCaseEqual(const QString& a, const QString& b) {
    return a.toUpper() == b.toUpper();
}

}  // namespace

QString JoinPath(const QString& folder, const QString& name) {
    if (folder.endsWith(u'\\')) {
        return folder + name;
    }
    return folder + u'\\' + name;
}

QString WithoutTrailingSeparator(const QString& folder) {
    QString text = folder;
    while (text.endsWith(u'\\') || text.endsWith(u'/')) {
        text.chop(1);
    }
    return text;
}

bool IsPlainName(const QString& name) {
    if (name.isEmpty() || name == u"." || name == u"..") {
        return false;
    }
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c)) {
            return false;
        }
    }
    return platform::cp1252::isRepresentable(name);
}

bool IsRefusedDestination(const QString& appDir, const QString& folder) {
    const QString f = WithoutTrailingSeparator(folder).toUpper();
    const QString app = WithoutTrailingSeparator(appDir).toUpper();
    const QString base = app + QStringLiteral("\\BASE");
    return f == app || f == base || f.startsWith(base + u'\\');
}

bool WouldOverwriteProject(const workspace::WorkspaceState& state, const QString& folder,
                           const QString& title) {
    const VPath project(state.ProjectFileName);
    return isUpperCaseEqual(WithoutTrailingSeparator(folder),
                            WithoutTrailingSeparator(project.parent().text())) &&
           isUpperCaseEqual(title, nameLessExtension(project.fileName()));
}

bool MakeExportFolder(const platform::FileSystem& fs, const workspace::WorkspaceState& state,
                      const QString& folder,
                      const std::function<void(const QString&)>& showMessage) {
    const VPath path(folder);
    if (fs.isDir(path)) {
        return true;
    }
    if (fs.exists(path)) {
        showMessage(state.GetLangText(msg::kFolderNotChecked) + u' ' + folder);
        return false;
    }
    try {
        fs.makePath(path);
    } catch (const platform::Error&) {
        showMessage(state.GetLangText(msg::kFolderNotCreated) + u' ' + folder);
        return false;
    }
    if (!fs.isDir(path)) {
        showMessage(state.GetLangText(msg::kFolderNotCreated) + u' ' + folder);
        return false;
    }
    return true;
}

QStringList BaseFileMasks() {
    return {QStringLiteral("*.jou"), QStringLiteral("*.act"), QStringLiteral("MOTS.PMG"),
            QStringLiteral("pages.tae")};
}

ExportRun::ExportRun(workspace::WorkspaceState& state, platform::FileSystem& fs,
                     ExportGlobals& globals, RunHost& host, media::MediaToolbox& media)
    : state_(state), fs_(fs), g_(globals), host_(host), media_(media) {}

VPath ExportRun::exportPath(const QString& name) const {
    return VPath(JoinPath(g_.ExportFolder, name));
}

VPath ExportRun::baseFolder() const {
    return exportPath(QStringLiteral("base"));
}

std::vector<ExportSource> ExportRun::sources() const {
    const VPath project(state_.ProjectFileName);
    const VPath dir = project.parent();
    const QString name = nameLessExtension(project.fileName());
    const QString& title = g_.PresentationTitle;
    const VPath app(state_.AppDir);
    std::vector<ExportSource> out;
    out.push_back({dir.child(name + ".ovp"), exportPath(title + ".ovp"), 0});
    out.push_back({dir.child(name + ".ini"), exportPath(title + ".ini"), 0});
    const VPath keywords = dir.child(name + ".pmg");
    if (fs_.isFile(keywords)) {
        out.push_back({keywords, exportPath(title + ".pmg"), 0});
    }
    out.push_back({platform::programPath(fs_, app, QStringLiteral("runorva.exe")),
                   exportPath(title + ".exe"), 0, true});
    out.push_back({app.child("runorva.res"), exportPath(title + ".res"), 0});
    out.push_back({app.child("rlang.asc"), exportPath("rlang.asc"), 0});
    out.push_back({app.child("$setup.ini"), exportPath("setup.ini"), 0});
    out.push_back({app.child("$setup.ex_"), exportPath(msg(msg::kSetupName) + ".exe"), 0, true});
    out.push_back({app.child("$setup.res"), exportPath("setup.res"), 0});
    return out;
}

void ExportRun::copyChecked(const VPath& from, const VPath& to, bool executable) {
    fs_.copyFile(from, to, true,
                 executable ? platform::CopyPermissions::MakeExecutable
                            : platform::CopyPermissions::KeepSource);
    if (!fs_.isFile(to)) {
        throw platform::FileError(QStringLiteral("The copy %1 was not made.").arg(to.text()));
    }
}

RunOutcome ExportRun::run() {
    RunOutcome outcome = RunOutcome::Stopped;
    try {
        outcome = runSteps();
    } catch (const platform::Error& e) {
        host_.showError(e.message());
        outcome = RunOutcome::Stopped;
    }
    if (!pageTableReopened_) {
        try {
            reopenPageTable();
        } catch (const platform::Error& e) {
            host_.showError(e.message());
        }
    }
    return outcome;
}

void ExportRun::reopenPageTable() {
    pageTableReopened_ = true;
    state_.PagesFile.close();
    state_.PagesFile.open(fs_, state_.pagesPath());
    if (state_.PagesFile.size() == 0) {
        state_.CurrentPage = 0;
        host_.showMessage(msg(msg::kPageTableEmpty));
        return;
    }
    state_.PageIndex = 0;
    state_.PageRecord = state_.PagesFile.read(0);
}

void ExportRun::cleanUpBase() {
    if (!baseUsed_) {
        return;
    }
    const VPath base = baseFolder();
    workspace::EmptyWorkFolder(fs_, base, BaseFileMasks());
    if (fs_.isDir(base) && fs_.listFiles(base).isEmpty() && fs_.listFolders(base).isEmpty()) {
        fs_.removeEmptyFolder(base);
    }
}

RunOutcome ExportRun::runSteps() {
    host_.letEventsRun();
    const bool cancelledAtStart = g_.CancelExport;
    if (!cancelledAtStart) {
        host_.setStatus(msg(msg::kChecking));
        fs_.setCurrentFolder(VPath(state_.ProjectFolder));

        const VPath project(state_.ProjectFileName);
        const VPath dir = project.parent();
        const QString name = nameLessExtension(project.fileName());
        const VPath app(state_.AppDir);
        struct Check {
            VPath path;
            int message;
        };
        const Check checks[] = {
            {project, msg::kSourceProjectMissing},
            {dir.child(name + ".ini"), msg::kSourceSettingsMissing},
            {dir.child(name + ".pmg"), 0},
            {platform::programPath(fs_, app, QStringLiteral("runorva.exe")),
             msg::kSourcePlayerMissing},
            {app.child("runorva.res"), msg::kSourcePlayerResourceMissing},
            {app.child("rlang.asc"), msg::kSourceLanguageMissing},
            {app.child("$setup.ini"), msg::kSourceSetupSettingsMissing},
            {app.child("$setup.ex_"), msg::kSourceSetupMissing},
            {app.child("$setup.res"), msg::kSourceSetupResourceMissing},
        };
        int found = 0;
        bool hasKeywords = false;
        for (const Check& check : checks) {
            if (fs_.isFile(check.path)) {
                ++found;
                hasKeywords = hasKeywords || check.message == 0;
            } else if (check.message != 0) {
                host_.showMessage(msg(check.message));
                return RunOutcome::Stopped;
            }
        }

        host_.setProgressMaximum(found);
        host_.setProgress(0);
        int position = 0;
        for (const ExportSource& source : sources()) {
            copyChecked(source.from, source.to, source.executable);
            host_.setProgress(++position);
        }
        const QString& title = g_.PresentationTitle;
        if (!hasKeywords) {
            // A keyword file left by an earlier export would come back
            // through the unpack.
            fs_.deleteFile(exportPath(title + ".pmg"));
        }

        host_.setStatus(msg(msg::kUnpacking));
        const VPath base = baseFolder();
        const VPath pack = exportPath(title + ".ovp");
        const core::PackEnvironment env{fs_, state_.MemoLang,
                                        [this](const QString& text) { host_.showMessage(text); }};
        try {
            if (!fs_.isDir(base)) {
                fs_.makePath(base);
            }
            baseUsed_ = true;
            workspace::EmptyWorkFolder(fs_, base, BaseFileMasks());
            if (!core::UnpackPresentation(env, pack, base)) {
                host_.showMessage(msg(msg::kUnpackFailed));
                return RunOutcome::Stopped;
            }
        } catch (const platform::Error& e) {
            host_.showMessage(msg(msg::kUnpackFailed));
            host_.showError(e.message());
            return RunOutcome::Stopped;
        }

        host_.setStatus(msg(msg::kGathering));
        if (!CompressImages()) {
            return RunOutcome::Stopped;
        }
        host_.setStatus(msg(msg::kPacking));
        host_.setProgressMaximum(3);
        host_.setProgress(0);
        state_.PagesFile.close();
        if (!core::PackPresentation(env, state_.pagesPath(), pack, base)) {
            host_.showMessage(msg(msg::kPackFailed));
            return RunOutcome::Stopped;
        }
        host_.setStatus(msg(msg::kWritingSettings));
        host_.setProgress(1);
        const VPath iniPath = exportPath(title + ".ini");
        core::SettingsLines ini = core::SettingsLines::load(fs_, iniPath);
        ini.setLine(4, QStringLiteral("1"));
        ini.setLine(6, g_.ImagesFolder);
        ini.setLine(7, g_.VideoFolder);
        ini.setLine(8, g_.SoundFolder);
        ini.setLine(9, g_.TextFolder);
        ini.save(fs_, iniPath);
        const VPath setupPath = exportPath(QStringLiteral("setup.ini"));
        core::SettingsLines setup = core::SettingsLines::load(fs_, setupPath);
        setup.setLine(0, VPath(pack.text()).withoutDrive());
        setup.setLine(1, ini.line(13));
        setup.setLine(2, ini.line(14));
        setup.setLine(3, ini.line(15));
        setup.save(fs_, setupPath);
    }

    host_.setStatus(msg(msg::kCleaningUp));
    host_.setProgress(2);
    reopenPageTable();
    if (state_.PagesFile.size() == 0) {
        return RunOutcome::Stopped;
    }
    cleanUpBase();
    host_.setProgress(3);
    if (cancelledAtStart || gatheringCancelled_) {
        host_.showMessage(msg(msg::kCancelled));
    } else {
        host_.showMessage(msg(msg::kCreatedBefore) + QStringLiteral(" \"") + g_.PresentationTitle +
                          QStringLiteral("\" ") + msg(msg::kCreatedAfter));
    }
    return RunOutcome::Finished;
}

int ExportRun::CountLivePages() const {
    const VPath pages = state_.pagesPath();
    if (!fs_.isFile(pages)) {
        return 0;
    }
    int live = 0;
    const auto records = core::decodeRecords<core::TPageRecord>(fs_.readAll(pages));
    for (size_t i = 1; i < records.size(); ++i) {
        live += records[i].isDeleted() ? 0 : 1;
    }
    return live;
}

bool ExportRun::CompressImages() {
    host_.setProgress(0);
    host_.setProgressMaximum(CountLivePages());
    const VPath pages = state_.pagesPath();
    if (!fs_.isFile(pages)) {
        return false;
    }
    try {
        const auto records = core::decodeRecords<core::TPageRecord>(fs_.readAll(pages));
        if (records.size() <= 1) {
            return false;
        }
        int position = 0;
        for (size_t i = 1; i < records.size(); ++i) {
            host_.letEventsRun();
            if (g_.CancelExport) {
                gatheringCancelled_ = true;
                break;
            }
            if (records[i].isDeleted()) {
                continue;
            }
            const int page = records[i].PageNumber;
            const VPath journal = baseFolder().child(QString::number(page) + ".jou");
            if (!fs_.isFile(journal)) {
                continue;
            }
            gatherPage(page, journal);
            host_.setProgress(++position);
        }
    } catch (const PictureTooLarge&) {
        host_.showMessage(msg(msg::kMediaCopyFailed));
        return false;
    } catch (const platform::Error& e) {
        host_.showError(msg(msg::kMediaCopyFailed) + u' ' + e.message());
        return false;
    }
    return true;
}

std::optional<VPath> ExportRun::asStored(const QString& path) const {
    if (path.isEmpty()) {
        return std::nullopt;
    }
    const VPath full = fs_.absolute(VPath(path));
    if (fs_.isFile(full)) {
        return full;
    }
    return std::nullopt;
}

std::optional<VPath> ExportRun::findMedia(const QString& driveLessPath) {
    if (driveLessPath.isEmpty() || !media_.FindMediaFile(driveLessPath)) {
        return std::nullopt;
    }
    return VPath(state_.Drives.MediaDrive + driveLessPath);
}

QString ExportRun::copyIntoFolder(const VPath& source, const QString& folder) {
    const VPath target(JoinPath(folder, source.fileName()));
    if (!fs_.exists(target)) {
        copyChecked(source, target, false);
    }
    return target.withoutDrive();
}

void ExportRun::rewriteField(QString& field, int capacity, const QString& value) {
    if (!core::fitsStringField(value, capacity)) {
        host_.showMessage(msg(core::msg::kTheFile) + u' ' + value + u' ' +
                          msg(core::msg::kCannotBeFound));
        return;
    }
    field = value;
}

void ExportRun::appendToArchive(platform::AtomicFileWriter& archive, const QString& name,
                                const VPath& source) {
    auto reader = fs_.openForReading(source);
    const qint64 size = reader->size();
    if (size > core::kArchiveMaxPictureBytes) {
        throw PictureTooLarge{};
    }
    const auto header = core::ArchiveEntryHeader(name, size);
    if (!header) {
        throw PictureTooLarge{};
    }
    archive.write(*header);
    chunk_.resize(kChunkBytes);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = std::min(left, kChunkBytes);
        reader->readExactly(chunk_.data(), n);
        archive.write(QByteArrayView(chunk_.constData(), n));
        left -= n;
    }
}

void ExportRun::gatherPage(int pageNumber, const VPath& journal) {
    using core::TElementRecord;
    QByteArray bytes = fs_.readAll(journal);
    auto archive = fs_.openAtomicWriter(
        VPath(JoinPath(g_.ImagesFolder, QString::number(pageNumber) + ".cds")));
    const QString runWithFile = msg(msg::kActionRunWithFile);
    const QString printTextFile = msg(msg::kActionPrintTextFile);
    const QString notFoundTail = u' ' + msg(core::msg::kCannotBeFound);
    bool changed = false;
    const qsizetype count = bytes.size() / TElementRecord::kSize;
    for (qsizetype i = 1; i < count; ++i) {
        auto* raw = reinterpret_cast<std::uint8_t*>(bytes.data() + i * TElementRecord::kSize);
        TElementRecord r = TElementRecord::decode(raw);
        const TElementRecord before = r;

        auto linked = [&](QString& field, const QString& folder) {
            const QString path = field;
            std::optional<VPath> source = asStored(path);
            if (!source) {
                source = findMedia(path);
            }
            if (!source) {
                host_.showMessage(msg(core::msg::kTheFile) + u' ' + path + notFoundTail);
                return;
            }
            rewriteField(field, TElementRecord::kActionCap, copyIntoFolder(*source, folder));
        };
        if (!r.Action.isEmpty() && r.Action == runWithFile) {
            linked(r.ActionParam2, g_.ImagesFolder);
        } else if (!r.Action.isEmpty() && r.Action == printTextFile) {
            linked(r.ActionParam1, g_.TextFolder);
        }

        if (r.FileName.startsWith(u'\\')) {
            const std::optional<VPath> found = findMedia(r.FileName);
            if (!found) {
                host_.showMessage((r.FileName + u' ').left(250) + msg(core::msg::kCannotBeFound));
            } else if (r.Kind == core::kind::Sound || r.Kind == core::kind::Video ||
                       r.Kind == core::kind::LongText) {
                const QString& folder = r.Kind == core::kind::Sound   ? g_.SoundFolder
                                        : r.Kind == core::kind::Video ? g_.VideoFolder
                                                                      : g_.TextFolder;
                rewriteField(r.FileName, TElementRecord::kFileNameCap,
                             copyIntoFolder(*found, folder));
            } else if (r.Kind >= core::kind::FirstPicture && r.Kind <= core::kind::LastAnimation) {
                appendToArchive(*archive, r.FileName, *found);
                if (r.Kind == core::kind::Character && !r.Text.isEmpty()) {
                    if (const auto sound = findMedia(r.Text)) {
                        rewriteField(r.Text, TElementRecord::kTextCap,
                                     copyIntoFolder(*sound, g_.SoundFolder));
                    } else {
                        host_.showMessage(msg(core::msg::kTheFile) + u' ' + r.Text + notFoundTail);
                    }
                }
            }
        }
        if (!(r == before)) {
            r.encodeInto(raw);
            changed = true;
        }
    }
    archive->commit();
    if (changed) {
        fs_.writeAllAtomic(journal, bytes);
    }
}

}  // namespace exporting
