#pragma once

// A presentation medium in drive E: (a CD-ROM drive) as the export writes
// it: the folder \PRES with its pack, settings, language table (lines
// "n,MSG<n>"), setup.ini, player stand-in and resource file, and its four
// media folders. C: and the XDG folders lie in a temporary root.
#include "core/records.h"
#include "installer/setup_model.h"
#include "platform/testing/fake_desktop.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/temp_root.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>
#include <vector>

namespace installer::testing {

using platform::VPath;

inline QByteArray settingsText(const QStringList& lines) {
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1();
}

inline QByteArray langTableText() {
    QStringList lines;
    for (int n = 0; n < 500; ++n) {
        lines << QStringLiteral("%1,MSG%1").arg(n);
    }
    return settingsText(lines);
}

struct RecordSpec {
    RecordSpec(int kind, QString fileName, QString action = {}, QString param1 = {},
               QString param2 = {}, QString text = {})
        : kind(kind), fileName(std::move(fileName)), action(std::move(action)),
          param1(std::move(param1)), param2(std::move(param2)), text(std::move(text)) {}
    int kind = 0;
    QString fileName;
    QString action;
    QString param1;
    QString param2;
    QString text;
};

inline QByteArray packOf(const std::vector<RecordSpec>& specs) {
    QByteArray bytes(core::TPackedElementRecord::kSize, '\0');
    for (const RecordSpec& s : specs) {
        core::TPackedElementRecord rec;
        rec.Element.Kind = s.kind;
        rec.Element.FileName = s.fileName;
        rec.Element.Action = s.action;
        rec.Element.ActionParam1 = s.param1;
        rec.Element.ActionParam2 = s.param2;
        rec.Element.Text = s.text;
        rec.Element.Left = 11;
        rec.Element.Top = 22;
        rec.Element.Width = 333;
        rec.Element.Height = 444;
        rec.Element.Transition = QStringLiteral("Fade");
        rec.Element.Pause = 2.5;
        rec.Element.Extra = QStringLiteral("extra");
        rec.PageNumber = 7;
        const auto raw = rec.toBytes();
        bytes.append(reinterpret_cast<const char*>(raw.data()), raw.size());
    }
    return bytes;
}

struct SetupFixture {
    platform::testing::TempRoot root;
    platform::testing::FakeProcesses processes;
    platform::testing::FakeAutostart autostart;
    QStringList log;
    int beeps = 0;

    explicit SetupFixture(const QStringList& setupIni = {"\\PRES\\SHOW.OVP", "oui", "08:00", "$"}) {
        root.addDrive(u'E', platform::DriveKind::Cdrom);
        QDir().mkpath(root.native("c/sys"));
        QDir().mkpath(root.native("c/INST"));
        write("PRES/setup.ini", settingsText(setupIni));
        write("PRES/SHOW.ini",
              settingsText({"D:\\PRES\\SHOW.OVP", "640", "480", "1", "$", "$", "D:\\PRES\\images",
                            "D:\\PRES\\videos", "D:\\PRES\\sounds", "D:\\PRES\\texts"}));
        write("PRES/rlang.asc", langTableText());
        write("PRES/SHOW.exe", "#!/bin/sh\necho \"$@\" >> \"$HOME/started.log\"\n");
        QFile::setPermissions(medium("PRES/SHOW.exe"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        write("PRES/SHOW.res", "resources");
        write("PRES/SHOW.pmg", "keywords");
        write("PRES/.hidden", "hidden");
        write("PRES/images/1.cds", "archive of page 1");
        write("PRES/images/run.txt", "document");
        write("PRES/images/.hidden", "hidden");
        write("PRES/images/sub/deep.txt", "not copied");
        write("PRES/sounds/a.wav", "RIFF sound");
        write("PRES/sounds/voice.wav", "RIFF voice");
        write("PRES/videos/v.avi", "RIFF video");
        write("PRES/texts/long.rtf", "{\\rtf1 long}");
        write("DOCS/C.TXT", "print me");
        write("PRES/SHOW.OVP", packOf(records()));
    }

    static std::vector<RecordSpec> records() {
        return {
            {1, "\\PRES\\sounds\\a.wav"},
            {2, "\\PRES\\videos\\v.avi"},
            {61, "\\PRES\\texts\\long.rtf"},
            {24, "\\PRES\\images\\c.gif", "", "", "", "\\PRES\\sounds\\voice.wav"},
            {4, "\\PRES\\images\\p.jpg", "MSG285", "prog", "D:\\PRES\\images\\run.txt"},
            {4, "\\PRES\\images\\q.jpg", "MSG288", "D:\\DOCS\\C.TXT"},
            {4, "\\PRES\\images\\r.jpg", "MSG286", "x", "y"},
        };
    }

    QString medium(const QString& relative) const { return root.native("drive-e/" + relative); }
    void write(const QString& relative, const QByteArray& bytes) {
        root.writeFile("drive-e/" + relative, bytes);
    }

    SetupHost host() {
        SetupHost h;
        h.fs = &root.fs();
        h.processes = &processes;
        h.autostart = &autostart;
        h.systemFolder = VPath("C:\\sys");
        h.plainMessage = [this](const QString& t) { log << "plain: " + t; };
        h.warning = [this](const QString& t) { log << "warning: " + t; };
        h.beep = [this] { ++beeps; };
        return h;
    }

    // Every file below a native folder with its bytes, by relative path.
    static QMap<QString, QByteArray> tree(const QString& folder) {
        QMap<QString, QByteArray> out;
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            out[QDir(folder).relativeFilePath(path)] = f.readAll();
        }
        return out;
    }
};

// The string field at offset of a packed record, read without the record
// codec: a length byte, then Windows-1252 (Latin-1 for these names).
inline QString fieldAt(const QByteArray& pack, int index, int offset) {
    const QByteArray rec = pack.mid(qsizetype(index) * 960, 960);
    if (rec.size() < 960) {
        return QStringLiteral("<no record>");
    }
    const int length = static_cast<unsigned char>(rec.at(offset));
    return QString::fromLatin1(rec.mid(offset + 1, length));
}

}  // namespace installer::testing
