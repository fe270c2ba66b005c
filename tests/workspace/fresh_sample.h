#pragma once

#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace workspace::testing {

// Makes the bundled sample project afresh in a test's own root, with the
// program that made the staged one, for the program folder at programFolder
// (relative to the root, as "c/prog"): <programFolder>/sample.
//
// A sample's media paths are drive-less and name the folder it lies in as
// the maker's drive table sees it, so the staged sample holds the paths of
// whoever built it (their drives.conf, or their mounts). The fresh one is
// made with the table of the test's own configuration folder, a drives.conf
// that puts C: at the root's "c" folder, so its paths are known. The maker
// reads the settings, the settings template and the language tables of the
// program folder: the staged ones are copied there unless the test has put
// its own. Nothing reads or touches the user's configuration. Gives the
// reason when the sample could not be made, else an empty text.
inline QString MakeFreshSample(platform::testing::TempRoot& root, const QString& programFolder,
                               const QString& maker) {
    const QString program = platform::testing::programDir();
    QStringList files{"orvalis.ini", "$ini.ini"};
    for (const QString& table : QDir(program + "/lang").entryList({"*.asc"}, QDir::Files)) {
        files << "lang/" + table;
    }
    for (const QString& file : files) {
        if (root.fileExists(programFolder + u'/' + file)) {
            continue;
        }
        QFile from(program + u'/' + file);
        if (!from.open(QIODevice::ReadOnly)) {
            return "cannot read the staged " + file;
        }
        root.writeFile(programFolder + u'/' + file, from.readAll());
    }
    root.writeFile("c/tmp/.keep", "");
    root.writeFile("config/orvalis/drives.conf", ("C=" + root.native("c") + " fixed\n").toUtf8());

    QProcess process;
    // The environment holds the root's XDG folders already.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", root.native("c/tmp"));
    process.setProcessEnvironment(env);
    process.start(maker, {root.native(programFolder + "/sample")});
    if (!process.waitForFinished(60000)) {
        return "the sample maker did not end";
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return "the sample maker failed: " + QString::fromLocal8Bit(process.readAllStandardError());
    }
    return {};
}

}  // namespace workspace::testing
