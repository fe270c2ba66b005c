#include "platform/desktop_integration.h"

#include "platform/errors.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {

// Lower-case letters, digits, '-' and '_'; anything else becomes '_'. For
// the system's own constant names (extensions, type ids), which are plain.
QString plainToken(const QString& text) {
    QString out;
    for (const QChar c : text.toLower()) {
        const bool plain =
            (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
        out += plain ? c : QChar(u'_');
    }
    return out;
}

QString extensionWithoutDot(const QString& ext) {
    return ext.startsWith(u'.') ? ext.mid(1) : ext;
}

void ensureFolder(const QString& path) {
    if (!QDir().mkpath(path) || !QFileInfo(path).isDir()) {
        throw Error(QStringLiteral("Cannot create the folder %1.").arg(path));
    }
}

void writeFile(const QString& path, const QByteArray& bytes) {
    ensureFolder(QFileInfo(path).path());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw Error(QStringLiteral("Cannot write the file %1: %2.").arg(path, file.errorString()));
    }
}

// The file's bytes, or nothing when it cannot be read (a missing file
// included).
std::optional<QByteArray> readIfPresent(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

// Writes only when the content differs from current, what the file held;
// true when it wrote.
bool writeIfChanged(const QString& path, const std::optional<QByteArray>& current,
                    const QByteArray& bytes) {
    if (current == bytes) {
        return false;
    }
    writeFile(path, bytes);
    return true;
}

bool writeIfChanged(const QString& path, const QByteArray& bytes) {
    return writeIfChanged(path, readIfPresent(path), bytes);
}

QString unescapeDesktopString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
            case u's':
                out += u' ';
                break;
            case u'n':
                out += u'\n';
                break;
            case u't':
                out += u'\t';
                break;
            case u'r':
                out += u'\r';
                break;
            case u'\\':
                out += u'\\';
                break;
            default:
                out += u'\\';
                out += next;
        }
    }
    return out;
}

// mimeapps.list with key=value set in its [Default Applications] group; the
// rest of the file stays as it was.
QByteArray withDefaultApplication(const QByteArray& existing, const QString& key,
                                  const QString& value) {
    static const QString group = QStringLiteral("[Default Applications]");
    QStringList lines = QString::fromUtf8(existing).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) {
        lines.removeLast();
    }
    const QString entry = key + u'=' + value;
    qsizetype start = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == group) {
            start = i;
            break;
        }
    }
    if (start < 0) {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) {
            lines << QString();
        }
        lines << group << entry;
    } else {
        qsizetype lastInGroup = start;
        bool replaced = false;
        for (qsizetype i = start + 1; i < lines.size(); ++i) {
            const QString line = lines[i].trimmed();
            if (line.startsWith(u'[')) {
                break;
            }
            const qsizetype eq = line.indexOf(u'=');
            if (eq > 0 && line.left(eq).trimmed() == key) {
                lines[i] = entry;
                replaced = true;
                break;
            }
            if (!line.isEmpty()) {
                lastInGroup = i;
            }
        }
        if (!replaced) {
            lines.insert(lastInGroup + 1, entry);
        }
    }
    return (lines.join(u'\n') + u'\n').toUtf8();
}

NativePath nativeProgram(const FileSystem& fs, const VPath& program) {
    if (const auto native = fs.nativeOf(program)) {
        return *native;
    }
    throw Error(QStringLiteral("The program %1 lies on no drive.").arg(program.text()));
}

void startToolIfPresent(Processes& processes, const QString& tool, const QString& argument) {
    const QString path = QStandardPaths::findExecutable(tool);
    if (!path.isEmpty()) {
        processes.startDetachedNative(NativePath(path), {argument}, NativePath());
    }
}

}  // namespace

// ---- Associations

XdgAssociations::XdgAssociations(const FileSystem& fs, Processes& processes, XdgFolders folders)
    : fs_(fs), processes_(processes), folders_(std::move(folders)) {}

QString XdgAssociations::mimeType(const QString& ext) {
    return QStringLiteral("application/x-orvalis-") + plainToken(extensionWithoutDot(ext));
}

NativePath XdgAssociations::mimePackageFile(const QString& ext) const {
    return folders_.dataHome.child(QStringLiteral("mime/packages/orvalis-") +
                                   plainToken(extensionWithoutDot(ext)) + QStringLiteral(".xml"));
}

NativePath XdgAssociations::desktopFile(const QString& progId) const {
    return folders_.dataHome.child(QStringLiteral("applications/orvalis-") + plainToken(progId) +
                                   QStringLiteral(".desktop"));
}

NativePath XdgAssociations::mimeAppsFile() const {
    return folders_.configHome.child(QStringLiteral("mimeapps.list"));
}

bool XdgAssociations::isRegistered(const QString& ext) const {
    return QFileInfo::exists(mimePackageFile(ext).str());
}

void XdgAssociations::registerAssociation(const QString& ext, const QString& progId,
                                          const VPath& program, const QString& description) {
    const QString bare = extensionWithoutDot(ext);
    const QString type = mimeType(ext);
    const QString comment = description.isEmpty() ? progId : description;
    const NativePath target = nativeProgram(fs_, program);

    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"%1\">\n"
            "    <comment>%2</comment>\n"
            "    <glob pattern=\"*.%3\" case-sensitive=\"false\"/>\n"
            "    <glob pattern=\"*.%4\" case-sensitive=\"false\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n")
            .arg(type, comment.toHtmlEscaped(), bare.toLower().toHtmlEscaped(),
                 bare.toUpper().toHtmlEscaped());
    const bool mimeChanged = writeIfChanged(mimePackageFile(ext).str(), xml.toUtf8());

    const QString desktop = QStringLiteral(
                                "[Desktop Entry]\n"
                                "Type=Application\n"
                                "Name=%1\n"
                                "Exec=%2 %f\n"
                                "MimeType=%3;\n"
                                "NoDisplay=true\n"
                                "Terminal=false\n")
                                .arg(escapeDesktopString(comment),
                                     escapeDesktopString(desktopExecArgument(target.str())), type);
    const NativePath desktopPath = desktopFile(progId);
    const bool desktopChanged = writeIfChanged(desktopPath.str(), desktop.toUtf8());

    const QString list = mimeAppsFile().str();
    const std::optional<QByteArray> old = readIfPresent(list);
    writeIfChanged(list, old,
                   withDefaultApplication(old.value_or(QByteArray()), type,
                                          desktopPath.fileName() + u';'));

    // Desktops read the compiled caches, not the files above.
    if (mimeChanged) {
        startToolIfPresent(processes_, QStringLiteral("update-mime-database"),
                           folders_.dataHome.child(QStringLiteral("mime")).str());
    }
    if (desktopChanged) {
        startToolIfPresent(processes_, QStringLiteral("update-desktop-database"),
                           desktopPath.parent().str());
    }
}

// ---- Autostart

XdgAutostart::XdgAutostart(const FileSystem& fs, XdgFolders folders)
    : fs_(fs), folders_(std::move(folders)) {}

NativePath XdgAutostart::entryFile(const QString& name) const {
    return folders_.configHome.child(QStringLiteral("autostart/orvalis-") +
                                     percentEncodedName(name.toLower(), false) + QStringLiteral(".desktop"));
}

void XdgAutostart::set(const QString& name, const VPath& program) {
    const NativePath target = nativeProgram(fs_, program);
    const QString entry =
        QStringLiteral(
            "[Desktop Entry]\n"
            "Type=Application\n"
            "Name=%1\n"
            "Exec=%2\n"
            "Terminal=false\n"
            "X-GNOME-Autostart-enabled=true\n")
            .arg(escapeDesktopString(name), escapeDesktopString(desktopExecArgument(target.str())));
    writeFile(entryFile(name).str(), entry.toUtf8());
}

void XdgAutostart::remove(const QString& name) {
    QFile file(entryFile(name).str());
    if (!file.exists()) {
        return;
    }
    if (!file.remove()) {
        throw Error(QStringLiteral("Cannot remove the file %1: %2.")
                        .arg(file.fileName(), file.errorString()));
    }
}

std::optional<VPath> XdgAutostart::get(const QString& name) const {
    QFile file(entryFile(name).str());
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const std::optional<QString> exec = desktopEntryValue(file.readAll(), QStringLiteral("Exec"));
    if (!exec) {
        return std::nullopt;
    }
    const QStringList args = parseDesktopExec(*exec);
    if (args.isEmpty() || !QDir::isAbsolutePath(args.front())) {
        return std::nullopt;
    }
    return fs_.toVirtual(NativePath(args.front()));
}

// ---- System folder

SystemFolder::SystemFolder()
    : folder_(XdgFolders::fromEnvironment().dataHome.child(QStringLiteral("orvalis/system"))) {}

void SystemFolder::ensureExists() const {
    ensureFolder(folder_.str());
}

VPath SystemFolder::path(const FileSystem& fs) const {
    ensureExists();
    return fs.toVirtualOrThrow(folder_);
}

// ---- Desktop entry values

QString escapeDesktopString(const QString& value) {
    QString out;
    for (const QChar c : value) {
        switch (c.unicode()) {
            case u'\\':
                out += QStringLiteral("\\\\");
                break;
            case u'\n':
                out += QStringLiteral("\\n");
                break;
            case u'\t':
                out += QStringLiteral("\\t");
                break;
            case u'\r':
                out += QStringLiteral("\\r");
                break;
            default:
                out += c;
        }
    }
    if (out.startsWith(u' ')) {
        out.replace(0, 1, QStringLiteral("\\s"));
    }
    return out;
}

std::optional<QString> desktopEntryValue(const QByteArray& bytes, const QString& key) {
    bool inEntry = false;
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        if (!inEntry) {
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed() == key) {
            return line.mid(eq + 1).trimmed();
        }
    }
    return std::nullopt;
}

// ---- Exec quoting

QString desktopExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar c : argument) {
        // Any blank, not only the reserved ones: a reader trims the value's
        // blanks (a no-break space among them) where they are not quoted.
        if (reserved.contains(c) || c.isSpace()) {
            quote = true;
            break;
        }
    }
    QString out;
    if (quote) {
        out += u'"';
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
                out += u'\\';
            }
            out += c;
        }
        out += u'"';
    } else {
        out = argument;
    }
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

QStringList parseDesktopExec(const QString& value) {
    const QString text = unescapeDesktopString(value);
    QStringList args;
    qsizetype i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n')) {
            ++i;
        }
        if (i == text.size()) {
            break;
        }
        QString arg;
        if (text[i] == u'"') {
            for (++i; i < text.size() && text[i] != u'"'; ++i) {
                if (text[i] == u'\\' && i + 1 < text.size()) {
                    ++i;
                }
                arg += text[i];
            }
            ++i;  // the closing quote
        } else {
            for (; i < text.size() && text[i] != u' ' && text[i] != u'\t' && text[i] != u'\n';
                 ++i) {
                arg += text[i];
            }
        }
        // "%%" is a literal '%'; field codes such as "%f" stay.
        QString plain;
        for (qsizetype k = 0; k < arg.size(); ++k) {
            plain += arg[k];
            if (arg[k] == u'%' && k + 1 < arg.size() && arg[k + 1] == u'%') {
                ++k;
            }
        }
        args << plain;
    }
    return args;
}

}  // namespace platform
