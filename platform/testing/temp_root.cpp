#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

namespace platform::testing {

TempRoot::TempRoot() : drives(std::make_shared<DriveTable>()), fs_(drives) {
    if (!dir_.isValid()) {
        std::abort();
    }
    const QString root = dir_.path();
    for (const char* sub : {"config", "data", "cache", "runtime", "home", "c"}) {
        QDir().mkpath(root + u'/' + QLatin1String(sub));
    }
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CACHE_HOME", (root + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());
    qputenv("XDG_DATA_DIRS", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", (root + QStringLiteral("/config")).toUtf8());
    drives->setDrive(u'C', root + QStringLiteral("/c"), DriveKind::Fixed);
    drives->addAlias(QStringLiteral("C:\\tempkelv"), root + QStringLiteral("/cache/tempkelv"));
}

TempRoot::~TempRoot() = default;

QString TempRoot::native(const QString& relative) const {
    return relative.isEmpty() ? dir_.path() : dir_.path() + u'/' + relative;
}

QString TempRoot::addDrive(QChar letter, DriveKind kind) {
    const QString path = native(QStringLiteral("drive-") + letter.toLower());
    QDir().mkpath(path);
    drives->setDrive(letter, path, kind);
    return path;
}

void TempRoot::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString path = native(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::abort();
    }
}

QByteArray TempRoot::readFile(const QString& relative) const {
    QFile f(native(relative));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return f.readAll();
}

bool TempRoot::fileExists(const QString& relative) const {
    return QFileInfo::exists(native(relative));
}

// The environment wins, so a test can be pointed at another tree; else the
// folders of the build that compiled the tests.
QString sourceDir() {
    return qEnvironmentVariable("ORVALIS_SOURCE_DIR", QStringLiteral(ORVALIS_BUILD_SOURCE_DIR));
}
QString programDir() {
    return qEnvironmentVariable("ORVALIS_PROGRAM_DIR", QStringLiteral(ORVALIS_BUILD_PROGRAM_DIR));
}
QString testBinDir() {
    return qEnvironmentVariable("ORVALIS_TEST_BIN_DIR", QStringLiteral(ORVALIS_BUILD_TEST_BIN_DIR));
}

}  // namespace platform::testing
