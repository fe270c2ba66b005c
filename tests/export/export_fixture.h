#pragma once

#include "archive_parser.h"
#include "core/drive_scan.h"
#include "core/element_pack.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "export/export_run.h"
#include "media/media_toolbox.h"
#include "platform/testing/temp_root.h"
#include "workspace/state.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace exporting::testing {

using platform::VPath;

// The shipped English language table.
inline core::LangTable englishLang() {
    QFile f(platform::testing::sourceDir() + "/data/lang/ENGLISH.txt");
    f.open(QIODevice::ReadOnly);
    return core::LangTable(QString::fromUtf8(f.readAll()).split(u'\n'));
}

// Records what the run shows.
struct RecordingHost : RunHost {
    QStringList log;
    int maximum = -1;
    QList<int> maxima;
    int position = 0;
    int pumps = 0;
    std::function<void(int)> onPump;  // the pump's number, from 1

    void setStatus(const QString& text) override { log << "status: " + text; }
    void setProgressMaximum(int m) override {
        maximum = m;
        maxima << m;
    }
    void setProgress(int p) override { position = p; }
    void showMessage(const QString& text) override { log << "message: " + text; }
    void showError(const QString& text) override { log << "error: " + text; }
    void letEventsRun() override {
        ++pumps;
        if (onPump)
            onPump(pumps);
    }
    QStringList messages() const { return log.filter(QRegularExpression("^(message|error): ")); }
};

// Bytes of a given size that differ from file to file.
inline QByteArray patterned(int size, char seed) {
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7);
    return b;
}

// The tool's program folder C:\prog with the stand-ins of the player, the
// installer and their files, a saved project C:\proj\show.OVJ of two live
// pages and a deleted one, and its media under C:\media and C:\docs.
//
// Page 1: the background A (stored "\media\A.jpg", "a.jpg" on disk), the
// picture B, A again, a colour marker, a missing picture, a sound, a video
// and a long text. Page 2 is deleted. Page 3: a character with a sound, a
// text that runs a program with a file and one that prints a text file.
// The work folder C:\prog\base is left as the tool leaves it after saving.
struct FixtureProject {
    QByteArray pictureA = patterned(3000, 'a');
    QByteArray pictureB = patterned(5000, 'b');
    QByteArray strip = patterned(700, 'c');
    std::vector<core::TElementRecord> page1, page3;

    static core::TElementRecord element(int kind, int column, const QString& file) {
        core::TElementRecord r;
        r.Kind = kind;
        r.Column = column;
        r.FileName = file;
        r.Transition = QStringLiteral("none");
        r.OnClick = r.AutoDisappear = r.ReverseNext = r.ToBackground = QStringLiteral("non");
        return r;
    }

    void write(platform::testing::TempRoot& root, const core::LangTable& lang, bool withKeywords) {
        platform::FileSystem& fs = root.fs();
        root.writeFile("c/prog/runorva", "#!/bin/sh\necho player\n");
        root.writeFile("c/prog/runorva.res", "player resource");
        root.writeFile("c/prog/rlang.asc", "0,lang\r\n");
        root.writeFile("c/prog/$setup.ini", "$\r\n$\r\n$\r\n$\r\nkept line  \r\n\r\nlast\r\n");
        root.writeFile("c/prog/$setup.ex_", "#!/bin/sh\necho setup\n");
        root.writeFile("c/prog/$setup.res", "setup resource");
        root.writeFile("c/media/a.jpg", pictureA);
        root.writeFile("c/media/b.jpg", pictureB);
        root.writeFile("c/media/char.bmp", strip);
        root.writeFile("c/media/s.wav", "sound");
        root.writeFile("c/media/v.avi", "video");
        root.writeFile("c/media/long.rtf", "long text");
        root.writeFile("c/media/voice.wav", "voice");
        root.writeFile("c/docs/run.txt", "linked");
        root.writeFile("c/docs/print.txt", "printed");

        page1 = {element(3, 1, "\\media\\A.jpg"),    element(5, 1, "\\media\\b.jpg"),
                 element(6, 2, "\\media\\A.jpg"),    element(7, 2, lang.text(120)),
                 element(8, 3, "\\media\\gone.jpg"), element(1, 1, "\\media\\s.wav"),
                 element(2, 2, "\\media\\v.avi"),    element(61, 3, "\\media\\long.rtf")};
        core::TElementRecord character = element(24, 1, "\\media\\char.bmp");
        character.Text = QStringLiteral("\\media\\voice.wav");
        core::TElementRecord runs = element(30, 1, "Click me");
        runs.Action = lang.text(285);
        runs.ActionParam1 = QStringLiteral("viewer");
        runs.ActionParam2 = QStringLiteral("\\docs\\run.txt");
        core::TElementRecord prints = element(31, 2, "Print me");
        prints.Action = lang.text(288);
        prints.ActionParam1 = QStringLiteral("\\docs\\print.txt");
        page3 = {character, runs, prints};

        const VPath base("C:\\prog\\base");
        fs.makePath(base);
        const std::vector<core::TPageRecord> pages{{1, "One"}, {2, " "}, {3, "Three"}};
        core::writeRecordFile(fs, base.child("PAGES.TAE"), pages);
        core::writeRecordFile(fs, base.child("1.jou"), page1);
        core::writeRecordFile(fs, base.child("2.jou"), page3);
        core::writeRecordFile(fs, base.child("3.jou"), page3);
        if (withKeywords) {
            core::writeRecordFile(fs, base.child("MOTS.PMG"),
                                  std::vector<core::TKeywordRecord>{{"intro", "3", ""}});
        }
        fs.makePath(VPath("C:\\proj"));
        core::writeRecordFile(fs, VPath("C:\\proj\\show.OVJ"), pages);
        QByteArray ini;
        for (int i = 0; i < 16; ++i) {
            const QByteArray line = i == 0    ? QByteArray("C:\\proj\\show.ovp")
                                    : i == 1  ? QByteArray("640")
                                    : i == 2  ? QByteArray("480")
                                    : i == 3  ? QByteArray("1")
                                    : i == 13 ? QByteArray("oui")
                                    : i == 14 ? QByteArray("08:00")
                                    : i == 15 ? QByteArray("18:30")
                                              : "$" + QByteArray::number(i);
            ini += line + "\r\n";
        }
        root.writeFile("c/proj/show.ini", ini);
        const core::PackEnvironment env{fs, lang, [](const QString&) {}};
        core::PackPresentation(env, base.child("PAGES.TAE"), VPath("C:\\proj\\show.ovp"), base);
        fs.deleteFile(base.child("MOTS.PMG"));
    }
};

struct ExportFixture {
    platform::testing::TempRoot root;
    workspace::WorkspaceState state;
    ExportGlobals globals;
    RecordingHost host;
    std::unique_ptr<media::MediaToolbox> media;
    FixtureProject project;
    QByteArray& pictureA = project.pictureA;
    QByteArray& pictureB = project.pictureB;
    QByteArray& strip = project.strip;

    platform::FileSystem& fs() { return root.fs(); }
    QString msg(int n) const { return state.GetLangText(n); }

    explicit ExportFixture(bool withKeywords = true) {
        state.AppDir = QStringLiteral("C:\\prog");
        state.MemoLang = englishLang();
        state.ProjectFileName = QStringLiteral("C:\\proj\\show.OVJ");
        state.ProjectFolder = QStringLiteral("C:\\proj");
        state.CurrentPage = 1;
        state.Drives = core::ScanDrives(*root.drives, state.AppDir);

        project.write(root, state.MemoLang, withKeywords);
        state.PagesFile.open(fs(), state.pagesPath());

        media::MediaHost mh;
        mh.fs = &fs();
        mh.drives = &state.Drives;
        mh.message = [this](int n) { return state.GetLangText(n); };
        mh.showMessage = [this](const QString& t) { host.log << "media: " + t; };
        media = std::make_unique<media::MediaToolbox>(mh);

        useFolders("C:\\out\\PRES", "SHOW");
    }

    core::PackEnvironment env() {
        return {fs(), state.MemoLang, [this](const QString& t) { host.log << "pack: " + t; }};
    }

    // The globals as the title window leaves them, folders made.
    void useFolders(const QString& exportFolder, const QString& title,
                    const QString& textFolder = QStringLiteral("texts")) {
        globals.ExportFolder = exportFolder;
        globals.VideoFolder = JoinPath(exportFolder, "videos");
        globals.SoundFolder = JoinPath(exportFolder, "sounds");
        globals.ImagesFolder = JoinPath(exportFolder, "images");
        globals.TextFolder = JoinPath(exportFolder, textFolder);
        globals.PresentationTitle = title;
        for (const QString& f : {globals.ExportFolder, globals.VideoFolder, globals.SoundFolder,
                                 globals.ImagesFolder, globals.TextFolder}) {
            fs().makePath(VPath(f.size() == 2 ? f + "\\" : f));
        }
    }

    RunOutcome run() {
        ExportRun r(state, fs(), globals, host, *media);
        return r.run();
    }

    VPath out(const QString& name) const { return VPath(JoinPath(globals.ExportFolder, name)); }
    QByteArray read(const VPath& p) { return fs().readAll(p); }
    std::vector<core::TPackedElementRecord> pack(const VPath& p) {
        return core::decodeRecords<core::TPackedElementRecord>(read(p));
    }
    QString successText() const {
        return "message: " + msg(23) + " \"" + globals.PresentationTitle + "\" " + msg(24);
    }
    // True when the main window's page table is open and reads.
    bool pageTableWorks() {
        return state.PagesFile.isOpen() && state.PagesFile.size() == 4 &&
               state.PagesFile.read(3).Title == "Three";
    }
};

}  // namespace exporting::testing
