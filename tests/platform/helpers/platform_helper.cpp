// A small program the platform tests start as a real process.
//
//   platform_helper lock <name> <statusFile>   takes the instance lock; writes
//                                              "held" and waits to be killed,
//                                              or writes "busy" and exits 3
//   platform_helper args <outFile> [args...]   writes its working folder and
//                                              arguments as JSON
//   platform_helper self <outFile>             writes selfName() and selfPath()
//   platform_helper write-later <ms> <file>    writes the file after ms
//   platform_helper exit-later <ms>            exits after ms, writing nothing
//   platform_helper line-in-two <ms> <file>    writes half a line, after ms
//                                              the rest with its CR LF, and
//                                              exits after ms more
//   platform_helper sleep <ms>                 just waits
//
// Files appear whole (writeWhole), except in line-in-two.
#include "platform/instance_lock.h"
#include "platform/processes.h"
#include "write_whole.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace {

void writeOrExit(const QString& path, const QByteArray& bytes) {
    if (!writeWhole(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == u"lock" && args.size() == 4) {
        platform::InstanceLock lock(args[2]);
        writeOrExit(args[3], lock.isHeld() ? "held" : "busy");
        if (!lock.isHeld()) {
            return 3;
        }
        for (;;) {
            QThread::sleep(1);
        }
    }
    if (mode == u"args" && args.size() >= 3) {
        QJsonObject out;
        out[QStringLiteral("cwd")] = QDir::currentPath();
        out[QStringLiteral("args")] = QJsonArray::fromStringList(args.mid(3));
        writeOrExit(args[2], QJsonDocument(out).toJson());
        return 0;
    }
    if (mode == u"self" && args.size() == 3) {
        writeOrExit(args[2], (platform::selfName() + u'\n' + platform::selfPath().str()).toUtf8());
        return 0;
    }
    if (mode == u"write-later" && args.size() == 4) {
        QThread::msleep(args[2].toULong());
        writeOrExit(args[3], "done");
        return 0;
    }
    if (mode == u"line-in-two" && args.size() == 4) {
        const unsigned long ms = args[2].toULong();
        QFile out(args[3]);
        if (!out.open(QIODevice::WriteOnly)) {
            return 2;
        }
        out.write("D:\\PICS");
        out.flush();
        QThread::msleep(ms);
        out.write("\\A.BMP\r\n");
        out.close();
        QThread::msleep(ms);
        return 0;
    }
    if ((mode == u"exit-later" || mode == u"sleep") && args.size() == 3) {
        QThread::msleep(args[2].toULong());
        return 0;
    }
    std::fprintf(stderr, "usage: see the comment at the top of platform_helper.cpp\n");
    return 1;
}
