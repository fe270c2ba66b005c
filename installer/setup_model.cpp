#include "installer/setup_model.h"

#include "core/typed_file.h"
#include "installer/messages.h"
#include "platform/desktop_integration.h"
#include "platform/errors.h"
#include "platform/processes.h"

namespace installer {

using platform::VPath;

namespace {

const QString kDone = QStringLiteral("Done with Installation.");
const QString kCanNotFind = QStringLiteral("Can not find ");

// The file-name part of a path; both separators count.
QString fileNamePart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

QString folderPart(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return cut < 0 ? QString() : path.left(cut);
}

bool hasDrive(const QString& path) {
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter();
}

}  // namespace

FolderCopyResult CopyFolderFiles(const platform::FileSystem& fs, const VPath& from,
                                 const VPath& to) {
    FolderCopyResult result;
    QStringList names;
    platform::FolderIndex target;
    try {
        names = fs.listFiles(from, {}, true);
    } catch (const platform::Error&) {
        return result;
    }
    try {
        target = fs.indexFolder(to, true);
    } catch (const platform::Error&) {
        result.failed = int(names.size());
        result.firstFailed = names.isEmpty() ? QString() : from.child(names.first()).text();
        return result;
    }
    for (const QString& name : names) {
        try {
            // A player copied from a medium that keeps no modes still runs.
            // Every copy is writable for its owner (archive only): copyFile
            // adds the write permission itself.
            fs.copyFileInto(from.child(name), target, name, true,
                        name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)
                            ? platform::CopyPermissions::MakeExecutable
                            : platform::CopyPermissions::KeepSource);
            ++result.copied;
        } catch (const platform::Error&) {
            if (result.failed++ == 0) {
                result.firstFailed = from.child(name).text();
            }
        }
    }
    return result;
}

std::optional<QString> NormalisedInstallFolder(const QString& text) {
    QString folder = text.trimmed();
    while (folder.endsWith(u'\\')) {
        folder.chop(1);
    }
    folder = folder.trimmed();
    if (folder.size() < 4 || !hasDrive(folder) || folder[2] != u'\\' || folder[3] == u'\\') {
        return std::nullopt;
    }
    for (const QChar c : folder) {
        if (c.unicode() < 0x20) {
            return std::nullopt;
        }
    }
    return folder;
}

SetupSession::SetupSession(SetupHost host) : host_(std::move(host)) {
    media::MediaHost media;
    media.fs = host_.fs;
    media.drives = &drives;
    media.message = [this](int n) { return lang_.text(n); };
    media.showMessage = [this](const QString& text) { warn(text); };
    media.options.ReportFoundNowhere = true;
    toolbox_ = std::make_unique<media::MediaToolbox>(std::move(media));
}

void SetupSession::plain(const QString& text) const {
    if (host_.plainMessage) {
        host_.plainMessage(text);
    }
}

void SetupSession::warn(const QString& text) const {
    if (host_.warning) {
        host_.warning(text);
    }
}

void SetupSession::start(const VPath& setupFolder) {
    SetupFolder = setupFolder.text();
    while (SetupFolder.endsWith(u'\\') && SetupFolder.size() > 3) {
        SetupFolder.chop(1);
    }
    SetupDrive = SetupFolder.left(2);
    drives = core::ScanDrives(fs().drives(), SetupFolder);
    drives.MediaDrive = SetupDrive;
    InstallChoice = false;
    InstallFolder.clear();
    failedCopies = 0;
    firstFailedCopy.clear();

    const VPath folder(SetupFolder);
    const VPath lang = folder.child(QStringLiteral("rlang.asc"));
    if (fs().isFile(lang)) {
        lang_ = core::LangTable::load(fs(), lang);
    } else {
        lang_ = core::LangTable();
        plain(QStringLiteral("Can not find rlang.asc."));
    }

    Memo1 = core::SettingsLines::load(fs(), folder.child(QStringLiteral("setup.ini")));
    QString packLine = Memo1.line(0);
    if (hasDrive(packLine)) {
        packLine = packLine.mid(2);
    }
    PresentationPath = SetupDrive + packLine;
    Name = fileNamePart(PresentationPath);
    Name.chop(4);

    Memomae = core::SettingsLines::load(fs(), VPath(PresentationPath.left(PresentationPath.size() - 4)
                                                     + QStringLiteral(".ini")));
    PresentationFolder = folderPart(PresentationPath);
    VideoSource = sourceLine(7);
    ImagesSource = sourceLine(6);
    SoundSource = sourceLine(8);
    TextSource = sourceLine(9);
}

std::optional<VPath> SetupSession::sourceLine(int n) const {
    const QString line = Memomae.line(n);
    if (line == core::SettingsLines::kUnset || line.size() < 3) {
        return std::nullopt;
    }
    const VPath path(SetupDrive + line.mid(2));
    if (!fs().isDir(path)) {
        return std::nullopt;
    }
    return path;
}

QString SetupSession::title() const {
    return QStringLiteral("Orvalis: Installing ") + Name + u'.';
}

QString SetupSession::proposedInstallFolder() const {
    return QStringLiteral("C:\\PROGRAM FILES\\") + Name.toUpper();
}

void SetupSession::countFailures(int failed, const QString& first) {
    if (failed > 0 && failedCopies == 0) {
        firstFailedCopy = first;
    }
    failedCopies += failed;
}

void SetupSession::copyInto(const std::optional<VPath>& from, const VPath& to) {
    if (!from) {
        return;
    }
    const FolderCopyResult r = CopyFolderFiles(fs(), *from, to);
    countFailures(r.failed, r.firstFailed);
}

void SetupSession::finish() {
    if (failedCopies > 0) {
        warn(QStringLiteral("Not copied: ") + firstFailedCopy +
             QStringLiteral(" (%1 files not copied).").arg(failedCopies));
    }
    plain(kDone);
}

void SetupSession::installFromMedium() {
    InstallChoice = false;
    failedCopies = 0;
    firstFailedCopy.clear();
    makeSystemCopies(VPath(PresentationFolder));
    finish();
    startPlayer(VPath(PresentationFolder));
}

SetupSession::InstallOutcome SetupSession::install(const QString& editText) {
    failedCopies = 0;
    firstFailedCopy.clear();
    const std::optional<QString> folderText = NormalisedInstallFolder(editText);
    if (!folderText) {
        if (host_.beep) {
            host_.beep();
        }
        return InstallOutcome::StayOpen;
    }
    InstallFolder = *folderText;
    const VPath folder(InstallFolder);
    if (!fs().isDir(folder)) {
        // A parent the drive table aliases (C:\PROGRAM FILES) is made on
        // first use.
        const VPath parent = folder.parent();
        if (!fs().isDir(parent) && fs().drives().hasAliasFor(parent.text())) {
            try {
                fs().createFolder(parent.parent(), parent.fileName());
            } catch (const platform::Error&) {
                // Told below: the install folder cannot be made.
            }
        }
        try {
            fs().createFolder(folder.parent(), folder.fileName());
        } catch (const platform::Error&) {
            warn(GetLangText(msg::kFolderNotCreated) + u' ' + InstallFolder);
            return InstallOutcome::StayOpen;
        }
    }
    for (const char* sub : {"videos", "sounds", "annex", "images"}) {
        const VPath subFolder = folder.child(QString::fromLatin1(sub));
        if (fs().isDir(subFolder)) {
            continue;
        }
        try {
            fs().createFolder(folder, QString::fromLatin1(sub));
        } catch (const platform::Error&) {
            warn(GetLangText(msg::kFolderNotCreated) + u' ' + subFolder.text());
            return InstallOutcome::Failed;
        }
    }

    copyInto(VideoSource, folder.child(QStringLiteral("videos")));
    copyInto(SoundSource, folder.child(QStringLiteral("sounds")));
    copyInto(ImagesSource, folder.child(QStringLiteral("images")));
    copyInto(TextSource, folder.child(QStringLiteral("annex")));
    copyInto(VPath(PresentationFolder), folder);

    PresentationPath = InstallFolder + u'\\' + fileNamePart(PresentationPath);

    const VPath settings = folder.child(Name + QStringLiteral(".ini"));
    if (fs().isFile(settings)) {
        fs().clearReadOnly(settings);
        Memomae = core::SettingsLines::load(fs(), settings);
        Memomae.setLine(6, InstallFolder + QStringLiteral("\\images"));
        Memomae.save(fs(), settings);
    }

    const VPath pack(PresentationPath);
    if (!fs().isFile(pack)) {
        warn(kCanNotFind + PresentationPath);
        return InstallOutcome::Failed;
    }
    relinkPack(pack);
    makeSystemCopies(folder);
    finish();
    startPlayer(folder);
    return InstallOutcome::Installed;
}

void SetupSession::reportNotFound(const QString& path) const {
    warn(GetLangText(msg::kTheFile) + u' ' + path + u' ' + GetLangText(msg::kCannotBeFound));
}

std::optional<QString> SetupSession::relinkedValue(const QString& oldValue, const QString& fullPath,
                                                   const QString& subFolder, int capacity) {
    const QString target =
        InstallFolder + u'\\' + subFolder + u'\\' + fileNamePart(fullPath);
    const QString stored = target.mid(2);
    if (!core::fitsStringField(stored, capacity)) {
        reportNotFound(oldValue);
        return std::nullopt;
    }
    return stored;
}

bool SetupSession::relinkRecord(core::TElementRecord& rec) {
    bool changed = false;
    const QString runWithFile = GetLangText(msg::kActionRunWithFile);
    const QString printText = GetLangText(msg::kActionPrintText);
    const bool isRun = !rec.Action.isEmpty() && rec.Action == runWithFile;
    const bool isPrint = !rec.Action.isEmpty() && rec.Action == printText;
    if (isRun || isPrint) {
        QString& field = isRun ? rec.ActionParam2 : rec.ActionParam1;
        QString param = field;  // worked on as a copy: the record keeps it until relinked
        std::optional<QString> found;
        const VPath asGiven(hasDrive(param) ? param : SetupDrive + param);
        if (!param.isEmpty() && fs().isFile(asGiven)) {
            found = asGiven.text();
        } else if (!param.isEmpty()) {
            if (hasDrive(param)) {
                param = param.mid(2);
            }
            if (toolbox_->FindMediaFile(param)) {
                found = drives.MediaDrive + param;
            } else {
                reportNotFound(param);
            }
        }
        if (found) {
            const auto value =
                relinkedValue(field, *found, isRun ? QStringLiteral("images") : QStringLiteral("annex"),
                              core::TElementRecord::kActionCap);
            if (value && *value != field) {
                field = *value;
                changed = true;
            }
        }
    }

    const int kind = rec.Kind;
    if (((kind >= 1 && kind <= 29) || kind == 61) && rec.FileName.startsWith(u'\\')) {
        if (kind == 1 || kind == 2 || kind == 61) {
            const QString sub = kind == 1   ? QStringLiteral("sounds")
                                : kind == 2 ? QStringLiteral("videos")
                                            : QStringLiteral("annex");
            const auto value = relinkedValue(rec.FileName, drives.MediaDrive + rec.FileName, sub,
                                             core::TElementRecord::kFileNameCap);
            if (value && *value != rec.FileName) {
                rec.FileName = *value;
                changed = true;
            }
        } else if (kind == 24 && !rec.Text.isEmpty()) {
            const QString text = rec.Text;
            if (toolbox_->FindMediaFile(text)) {
                const auto value = relinkedValue(text, drives.MediaDrive + text,
                                                 QStringLiteral("sounds"),
                                                 core::TElementRecord::kTextCap);
                if (value && *value != rec.Text) {
                    rec.Text = *value;
                    changed = true;
                }
            } else {
                reportNotFound(text);
            }
        }
    }
    return changed;
}

namespace {

// Offsets of the fields the relink pass looks at before it decodes a record.
constexpr int kKindAt = 0;
constexpr int kFileNameAt = 109;
constexpr int kActionAt = 408;
constexpr int kTextAt = 756;
constexpr int kRecordsPerRead = 4096;

}  // namespace

bool SetupSession::mayNeedRelink(const std::uint8_t* raw, const QString& runWithFile,
                                 const QString& printText) const {
    const int actionLength = raw[kActionAt];
    if (actionLength > 0 &&
        (actionLength == runWithFile.size() || actionLength == printText.size())) {
        const QString action =
            core::recordcodec::readString(raw + kActionAt, core::TElementRecord::kActionCap);
        if (action == runWithFile || action == printText) {
            return true;
        }
    }
    const int kind = core::recordcodec::readInt(raw + kKindAt);
    if (raw[kFileNameAt] == 0 || raw[kFileNameAt + 1] != '\\') {
        return false;
    }
    return kind == 1 || kind == 2 || kind == 61 || (kind == 24 && raw[kTextAt] > 0);
}

int SetupSession::relinkPack(const VPath& pack) {
    constexpr int size = core::TPackedElementRecord::kSize;
    const QString runWithFile = GetLangText(msg::kActionRunWithFile);
    const QString printText = GetLangText(msg::kActionPrintText);
    core::RecordFile file(size);
    file.open(fs(), pack);
    int rewritten = 0;
    const int count = file.size();
    for (int first = 1; first < count; first += kRecordsPerRead) {
        QByteArray chunk = file.readRawRange(first, kRecordsPerRead);
        const int n = int(chunk.size() / size);
        for (int i = 0; i < n; ++i) {
            auto* bytes = reinterpret_cast<std::uint8_t*>(chunk.data()) + qsizetype(i) * size;
            if (!mayNeedRelink(bytes, runWithFile, printText)) {
                continue;
            }
            core::TPackedElementRecord rec = core::TPackedElementRecord::decode(bytes);
            if (relinkRecord(rec.Element)) {
                // Only the changed fields differ; the encoder leaves the
                // bytes past each length as they were.
                rec.Element.encodeInto(bytes);
                file.writeRaw(first + i,
                              QByteArray(reinterpret_cast<const char*>(bytes), size));
                ++rewritten;
            }
        }
    }
    file.close();
    return rewritten;
}

void SetupSession::makeSystemCopies(const VPath& source) {
    const bool screenSaver = Memo1.isSet(1);
    const bool startup = Memo1.isSet(2) || Memo1.isSet(3);
    if (!screenSaver && !startup) {
        return;
    }
    if (host_.systemFolder.isEmpty()) {
        warn(host_.systemFolderFault.isEmpty()
                 ? QStringLiteral("The system folder is on no drive.")
                 : host_.systemFolderFault);
        return;
    }
    if (!core::IsValidCopyName(Name)) {
        warn(QStringLiteral("The presentation's name is not valid: ") + Name);
        return;
    }
    core::CopySetSources sources;
    sources.player = source.child(Name + QStringLiteral(".exe"));
    sources.langTable = source.child(QStringLiteral("rlang.asc"));
    sources.resources = source.child(Name + QStringLiteral(".res"));
    sources.settings = source.child(Name + QStringLiteral(".ini"));
    core::SettingsLines settings = Memomae;
    settings.setLine(0, source.child(Name + QStringLiteral(".ovp")).text());

    const auto oneSet = [&](const QString& extension) {
        const core::CopySetResult r =
            core::MakeCopySet(fs(), host_.systemFolder, Name, extension, sources, settings);
        countFailures(r.failedCount, r.firstFailed);
        // No success box without the player copy: a missing source is
        // named here, a failed copy in the failure box before the end.
        if (!r.playerInPlace && !fs().isFile(sources.player)) {
            warn(kCanNotFind + sources.player.text());
        }
        return r.playerInPlace;
    };
    if (screenSaver && oneSet(QStringLiteral(".scr"))) {
        plain(QStringLiteral(
            "Your screen saver has been created. You just have to select its name in the window "
            "\"Display Properties\" of Windows (Screen Saver)."));
    }
    if (startup && oneSet(QStringLiteral(".exe"))) {
        bool entered = true;
        if (host_.autostart) {
            try {
                core::SetStartupEntry(*host_.autostart, host_.systemFolder, Name);
            } catch (const platform::Error& e) {
                warn(QString::fromUtf8(e.what()));
                entered = false;
            }
        }
        if (entered) {
            plain(QStringLiteral("Automatic opening or closing : your project has been put in the "
                                 "Windows Start Menu with success !"));
        }
    }
}

bool SetupSession::startPlayer(const VPath& folder) {
    if (!host_.processes) {
        return false;
    }
    return host_.processes->startDetached(folder.child(Name + QStringLiteral(".exe")), {}, folder)
        .started;
}

}  // namespace installer
