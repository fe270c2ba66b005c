#include "platform/drives.h"

#include "platform/xdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <algorithm>
#include <set>

namespace platform {
namespace {

QString cleanRoot(QString root) {
    root = QDir::cleanPath(root);
    if (root.isEmpty()) {
        root = QStringLiteral("/");
    }
    return root;
}

// True when native lies at or below root (component boundary).
bool isUnder(const QString& native, const QString& root) {
    if (root == u'/') {
        return native.startsWith(u'/');
    }
    return native == root || native.startsWith(root + u'/');
}

QString kindName(DriveKind kind) {
    switch (kind) {
        case DriveKind::Fixed: return QStringLiteral("fixed");
        case DriveKind::Network: return QStringLiteral("network");
        case DriveKind::Cdrom: return QStringLiteral("cdrom");
        case DriveKind::Removable: return QStringLiteral("removable");
        case DriveKind::None: break;
    }
    return QStringLiteral("none");
}

std::optional<DriveKind> parseKind(const QString& text) {
    const QString t = text.toLower();
    if (t == u"fixed") return DriveKind::Fixed;
    if (t == u"network") return DriveKind::Network;
    if (t == u"cdrom") return DriveKind::Cdrom;
    if (t == u"removable") return DriveKind::Removable;
    if (t == u"none") return DriveKind::None;
    return std::nullopt;
}

// The components after the drive with "." dropped and ".." taking away the
// one before it. A ".." at the root stays at the root, as DOS has it, so no
// path climbs above the folder its drive or alias stands for.
QStringList foldedComponents(const VPath& path) {
    QStringList folded;
    for (const QString& c : path.components()) {
        if (c == u".") {
            continue;
        }
        if (c == u"..") {
            if (!folded.isEmpty()) {
                folded.removeLast();
            }
            continue;
        }
        folded.append(c);
    }
    return folded;
}

}  // namespace

DriveKind DriveTable::kindOfFileSystem(const QString& fsTypeIn, bool removable) {
    const QString fsType = fsTypeIn.toLower();
    static const std::set<QString> pseudo = {
        "proc",     "sysfs",      "tmpfs",     "devtmpfs",    "overlay",  "cgroup",
        "cgroup2",  "devpts",     "mqueue",    "debugfs",     "tracefs",  "securityfs",
        "pstore",   "bpf",        "autofs",    "hugetlbfs",   "configfs", "fusectl",
        "binfmt_misc", "squashfs", "ramfs",    "nsfs",        "efivarfs", "rpc_pipefs",
        "selinuxfs", "fuse.gvfsd-fuse", "fuse.portal", "nfsd", "rootfs"};
    if (fsType.isEmpty() || pseudo.count(fsType) != 0) {
        return DriveKind::None;
    }
    if (fsType == u"iso9660" || fsType == u"udf") {
        return DriveKind::Cdrom;
    }
    if (fsType.startsWith(u"nfs") || fsType == u"cifs" || fsType == u"smb3" ||
        fsType == u"smbfs" || fsType == u"fuse.sshfs" || fsType == u"9p") {
        return DriveKind::Network;
    }
    if (removable) {
        return DriveKind::Removable;
    }
    return DriveKind::Fixed;
}

void DriveTable::setDrive(QChar letter, const QString& nativeRoot, DriveKind kind) {
    letter = letter.toUpper();
    auto it = std::find_if(drives_.begin(), drives_.end(),
                           [&](const Drive& d) { return d.letter == letter; });
    if (it != drives_.end()) {
        it->root = cleanRoot(nativeRoot);
        it->kind = kind;
        return;
    }
    drives_.push_back({letter, cleanRoot(nativeRoot), kind});
    std::sort(drives_.begin(), drives_.end(),
              [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

void DriveTable::addAlias(const QString& virtualFolder, const QString& nativeFolder) {
    const VPath folder(virtualFolder);
    for (Alias& a : aliases_) {
        if (VPath(a.virtualFolder).sameAs(folder)) {
            a.nativeFolder = cleanRoot(nativeFolder);
            return;
        }
    }
    aliases_.push_back({virtualFolder, cleanRoot(nativeFolder)});
}

bool DriveTable::hasAliasFor(const QString& virtualFolder) const {
    const VPath folder(virtualFolder);
    return std::any_of(aliases_.begin(), aliases_.end(),
                       [&](const Alias& a) { return VPath(a.virtualFolder).sameAs(folder); });
}

DriveTable DriveTable::fromText(const QString& text) {
    DriveTable table;
    static const QRegularExpression driveLine(
        QStringLiteral("^\\s*([A-Za-z])\\s*=\\s*(.*?)\\s+(\\w+)\\s*$"));
    static const QRegularExpression aliasLine(
        QStringLiteral("^\\s*alias\\s+(.+?)\\s*=\\s*(.+?)\\s*$"));
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        if (auto m = aliasLine.match(line); m.hasMatch()) {
            table.addAlias(m.captured(1), m.captured(2));
            continue;
        }
        if (auto m = driveLine.match(line); m.hasMatch()) {
            if (auto kind = parseKind(m.captured(3))) {
                table.setDrive(m.captured(1)[0], m.captured(2), *kind);
            }
        }
    }
    return table;
}

DriveTable DriveTable::fromMounts(const std::vector<MountInfo>& mounts) {
    DriveTable table;
    table.setDrive(u'C', QStringLiteral("/"), DriveKind::Fixed);
    std::vector<MountInfo> sorted;
    for (const MountInfo& m : mounts) {
        const QString point = cleanRoot(m.mountPoint);
        if (point == u'/' || kindOfFileSystem(m.fsType, m.removable) == DriveKind::None) {
            continue;
        }
        if (std::any_of(sorted.begin(), sorted.end(),
                        [&](const MountInfo& s) { return s.mountPoint == point; })) {
            continue;
        }
        sorted.push_back({point, m.fsType, m.removable});
    }
    std::sort(sorted.begin(), sorted.end(), [](const MountInfo& a, const MountInfo& b) {
        return a.mountPoint < b.mountPoint;
    });
    char16_t letter = u'D';
    for (const MountInfo& m : sorted) {
        if (letter > u'Z') {
            break;
        }
        table.setDrive(QChar(letter), m.mountPoint, kindOfFileSystem(m.fsType, m.removable));
        ++letter;
    }
    return table;
}

std::vector<MountInfo> DriveTable::scanMounts() {
    std::vector<MountInfo> result;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        MountInfo info;
        info.mountPoint = volume.rootPath();
        info.fsType = QString::fromUtf8(volume.fileSystemType());
        const QString device = QString::fromUtf8(volume.device());
        if (device.startsWith(u"/dev/")) {
            // /sys/block/<disk>/removable; partitions sit one level down.
            QString name = QFileInfo(device).canonicalFilePath().mid(5);
            QString sys = QStringLiteral("/sys/class/block/") + name;
            QFile flag(sys + QStringLiteral("/removable"));
            if (!flag.exists()) {
                flag.setFileName(QFileInfo(sys).canonicalFilePath() +
                                 QStringLiteral("/../removable"));
            }
            if (flag.open(QIODevice::ReadOnly)) {
                info.removable = flag.readAll().trimmed() == "1";
            }
        }
        result.push_back(info);
    }
    return result;
}

QString driveTableConfigPath() {
    return XdgFolders::fromEnvironment().configHome.child(QStringLiteral("orvalis/drives.conf")).str();
}

QString defaultTempkelvFolder() {
    return XdgFolders::fromEnvironment().cacheHome.child(QStringLiteral("orvalis/tempkelv")).str();
}

QString defaultProgramFilesFolder() {
    return XdgFolders::fromEnvironment().dataHome.child(QStringLiteral("orvalis/program-files")).str();
}

DriveTable DriveTable::detect() {
    DriveTable table;
    QFile conf(driveTableConfigPath());
    if (conf.open(QIODevice::ReadOnly)) {
        table = fromText(QString::fromUtf8(conf.readAll()));
    }
    if (table.drives().empty()) {
        const auto aliases = table.aliases();
        table = fromMounts(scanMounts());
        for (const Alias& a : aliases) {
            table.addAlias(a.virtualFolder, a.nativeFolder);
        }
    }
    if (!table.hasAliasFor(QStringLiteral("C:\\tempkelv"))) {
        table.addAlias(QStringLiteral("C:\\tempkelv"), defaultTempkelvFolder());
    }
    if (!table.hasAliasFor(QStringLiteral("C:\\PROGRAM FILES"))) {
        table.addAlias(QStringLiteral("C:\\PROGRAM FILES"), defaultProgramFilesFolder());
    }
    return table;
}

DriveKind DriveTable::kind(QChar letter) const {
    const Drive* d = drive(letter);
    return d ? d->kind : DriveKind::None;
}

const DriveTable::Drive* DriveTable::drive(QChar letter) const {
    letter = letter.toUpper();
    for (const Drive& d : drives_) {
        if (d.letter == letter) {
            return &d;
        }
    }
    return nullptr;
}

std::optional<DriveTable::Split> DriveTable::split(const VPath& path) const {
    if (!path.hasDrive()) {
        return std::nullopt;
    }
    const QStringList parts = foldedComponents(path);
    // The longest alias whose folder is a prefix of the path, by components.
    const Alias* best = nullptr;
    qsizetype bestCount = -1;
    for (const Alias& a : aliases_) {
        const VPath av(a.virtualFolder);
        if (av.drive() != path.drive()) {
            continue;
        }
        const QStringList ap = foldedComponents(av);
        if (ap.size() > parts.size() || ap.size() <= bestCount) {
            continue;
        }
        bool match = true;
        for (qsizetype i = 0; i < ap.size(); ++i) {
            if (ap[i].compare(parts[i], Qt::CaseInsensitive) != 0) {
                match = false;
                break;
            }
        }
        if (match) {
            best = &a;
            bestCount = ap.size();
        }
    }
    if (best) {
        return Split{NativePath(best->nativeFolder), parts.mid(bestCount)};
    }
    const Drive* d = drive(path.drive());
    if (!d) {
        return std::nullopt;
    }
    return Split{NativePath(d->root), parts};
}

std::optional<NativePath> DriveTable::toNative(const VPath& path) const {
    auto s = split(path);
    if (!s) {
        return std::nullopt;
    }
    NativePath result = s->root;
    for (const QString& c : s->components) {
        result = result.child(c);
    }
    return result;
}

std::optional<VPath> DriveTable::toVirtual(const NativePath& nativeIn) const {
    const QString native = QDir::cleanPath(nativeIn.str());
    QString bestPrefix;
    QString bestVirtual;
    qsizetype bestLen = -1;
    for (const Alias& a : aliases_) {
        if (isUnder(native, a.nativeFolder) && a.nativeFolder.size() > bestLen) {
            bestLen = a.nativeFolder.size();
            bestPrefix = a.nativeFolder;
            bestVirtual = a.virtualFolder;
        }
    }
    for (const Drive& d : drives_) {
        if (isUnder(native, d.root) && d.root.size() > bestLen) {
            bestLen = d.root.size();
            bestPrefix = d.root;
            bestVirtual = QString(d.letter) + u':';
        }
    }
    if (bestLen < 0) {
        return std::nullopt;
    }
    QString rest = bestPrefix == u'/' ? native.mid(1) : native.mid(bestPrefix.size() + 1);
    rest.replace(u'/', u'\\');
    VPath base(bestVirtual);
    if (rest.isEmpty()) {
        return bestVirtual.size() == 2 ? VPath(bestVirtual + u'\\') : base;
    }
    return base.child(rest);
}

bool DriveTable::isReady(QChar letter) const {
    const Drive* d = drive(letter);
    if (!d || !QFileInfo(d->root).isDir()) {
        return false;
    }
    QStorageInfo info(d->root);
    return info.isValid() && info.isReady() && info.bytesTotal() > 0;
}

QString DriveTable::toText() const {
    QString out;
    for (const Drive& d : drives_) {
        out += QString(d.letter) + u'=' + d.root + u' ' + kindName(d.kind) + u'\n';
    }
    for (const Alias& a : aliases_) {
        out += QStringLiteral("alias ") + a.virtualFolder + u'=' + a.nativeFolder + u'\n';
    }
    return out;
}

}  // namespace platform
