#include "platform/runtime_dir.h"

#include "platform/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

namespace platform {
namespace {

void ensurePrivateFolder(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), 0700) != 0 && errno != EEXIST) {
        const int e = errno;
        throw Error(QStringLiteral("Cannot create the folder %1: %2.").arg(path, errnoText(e)));
    }
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0) {
        const int e = errno;
        throw Error(QStringLiteral("Cannot examine the folder %1: %2.").arg(path, errnoText(e)));
    }
    if (!S_ISDIR(st.st_mode)) {
        throw Error(QStringLiteral("%1 is not a folder.").arg(path));
    }
    if (st.st_uid != ::geteuid()) {
        throw Error(QStringLiteral("The folder %1 belongs to another user.").arg(path));
    }
    if ((st.st_mode & 077) != 0 && ::chmod(encoded.constData(), 0700) != 0) {
        const int e = errno;
        throw Error(
            QStringLiteral("Cannot make the folder %1 private: %2.").arg(path, errnoText(e)));
    }
}

}  // namespace

NativePath runtimeFolder() {
    const QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    QString path;
    if (!base.isEmpty() && QDir::isAbsolutePath(base) && QFileInfo(base).isDir()) {
        path = QDir::cleanPath(base) + QStringLiteral("/orvalis");
    } else {
        path = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/orvalis-") +
               QString::number(::geteuid());
    }
    ensurePrivateFolder(path);
    return NativePath(path);
}

NativePath runtimeSubFolder(const QString& name) {
    const NativePath folder = runtimeFolder().child(name);
    ensurePrivateFolder(folder.str());
    return folder;
}

}  // namespace platform
