#include "platform/desktop_integration.h"
#include "platform/errors.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/temp_root.h"
#include "process_support.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace platform;
using namespace platform::testing;

namespace {

// A temp root that is also $HOME, with the update tools as stand-ins on
// PATH, and the tool's program folder at C:\prog. Every artefact must land
// below the root.
struct Desktop {
    Desktop() {
        qputenv("HOME", root.native(QStringLiteral("home")).toUtf8());
        for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
            const QString path = root.native(QStringLiteral("bin/")) + QLatin1String(tool);
            root.writeFile(QStringLiteral("bin/") + QLatin1String(tool), "#!/bin/sh\nexit 0\n");
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", root.native(QStringLiteral("bin")).toUtf8());
        root.writeFile(QStringLiteral("c/prog/orvalis"), "elf");
        root.writeFile(QStringLiteral("c/prog/runorva"), "elf");
    }
    QString data(const QString& relative) const {
        return root.native(QStringLiteral("data/") + relative);
    }
    QString config(const QString& relative) const {
        return root.native(QStringLiteral("config/") + relative);
    }
    void expectInsideRoot(const NativePath& path) const {
        EXPECT_TRUE(path.str().startsWith(root.native() + u'/')) << qPrintable(path.str());
    }

    TempRoot root;
    FakeProcesses processes;
};

void ageFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0)),
                                 QFileDevice::FileModificationTime));
}

bool isOld(const QString& path) {
    return QFileInfo(path).lastModified().date().year() == 2001;
}

}  // namespace

TEST(Associations, WrittenOnceIntoTheUsersXdgFolders) {
    Desktop d;
    XdgAssociations associations(d.root.fs(), d.processes);
    d.expectInsideRoot(associations.mimePackageFile(QStringLiteral(".OVJ")));
    d.expectInsideRoot(associations.desktopFile(QStringLiteral("OVJ_AUTO_FILE")));
    d.expectInsideRoot(associations.mimeAppsFile());
    EXPECT_FALSE(associations.isRegistered(QStringLiteral(".OVJ")));

    associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                     VPath("C:\\prog\\orvalis"), QStringLiteral("Orvalis project"));
    EXPECT_TRUE(associations.isRegistered(QStringLiteral(".OVJ")));
    EXPECT_TRUE(associations.isRegistered(QStringLiteral(".ovj")));

    const QString xml =
        QString::fromUtf8(fileContent(d.data(QStringLiteral("mime/packages/orvalis-ovj.xml"))));
    EXPECT_TRUE(xml.contains(QStringLiteral("<mime-type type=\"application/x-orvalis-ovj\">")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*.ovj\" case-sensitive=\"false\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<glob pattern=\"*.OVJ\" case-sensitive=\"false\"/>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<comment>Orvalis project</comment>")));

    const QString desktop = QString::fromUtf8(
        fileContent(d.data(QStringLiteral("applications/orvalis-ovj_auto_file.desktop"))));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=") +
                                 d.root.native(QStringLiteral("c/prog/orvalis")) +
                                 QStringLiteral(" %f\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nMimeType=application/x-orvalis-ovj;\n")));

    EXPECT_EQ(fileContent(d.config(QStringLiteral("mimeapps.list"))),
              "[Default Applications]\napplication/x-orvalis-ovj=orvalis-ovj_auto_file.desktop;\n");

    ASSERT_EQ(d.processes.starts.size(), 2u);
    EXPECT_EQ(d.processes.starts[0].program,
              d.root.native(QStringLiteral("bin/update-mime-database")));
    EXPECT_EQ(d.processes.starts[0].args, QStringList{d.data(QStringLiteral("mime"))});
    EXPECT_EQ(d.processes.starts[1].program,
              d.root.native(QStringLiteral("bin/update-desktop-database")));
    EXPECT_EQ(d.processes.starts[1].args, QStringList{d.data(QStringLiteral("applications"))});

    // A second registration of the same association writes nothing and
    // starts nothing.
    for (const QString& f : {d.data(QStringLiteral("mime/packages/orvalis-ovj.xml")),
                             d.data(QStringLiteral("applications/orvalis-ovj_auto_file.desktop")),
                             d.config(QStringLiteral("mimeapps.list"))}) {
        ageFile(f);
    }
    associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                     VPath("C:\\prog\\orvalis"), QStringLiteral("Orvalis project"));
    EXPECT_TRUE(isOld(d.data(QStringLiteral("mime/packages/orvalis-ovj.xml"))));
    EXPECT_TRUE(isOld(d.data(QStringLiteral("applications/orvalis-ovj_auto_file.desktop"))));
    EXPECT_TRUE(isOld(d.config(QStringLiteral("mimeapps.list"))));
    EXPECT_EQ(d.processes.starts.size(), 2u);

    EXPECT_FALSE(QDir(d.root.native(QStringLiteral("home"))).exists(QStringLiteral(".local")));
    EXPECT_FALSE(QDir(d.root.native(QStringLiteral("home"))).exists(QStringLiteral(".config")));
}

TEST(Associations, OvjPresentLeavesOvpAloneAndEachTypeHasItsOwnFiles) {
    Desktop d;
    XdgAssociations associations(d.root.fs(), d.processes);
    associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                     VPath("C:\\prog\\orvalis"));
    EXPECT_FALSE(associations.isRegistered(QStringLiteral(".OVP")));
    EXPECT_FALSE(QFile::exists(d.data(QStringLiteral("mime/packages/orvalis-ovp.xml"))));
    EXPECT_FALSE(
        QFile::exists(d.data(QStringLiteral("applications/orvalis-ovp_auto_file.desktop"))));

    associations.registerAssociation(QStringLiteral(".OVP"), QStringLiteral("OVP_AUTO_FILE"),
                                     VPath("C:\\prog\\runorva"));
    EXPECT_TRUE(associations.isRegistered(QStringLiteral(".OVP")));
    EXPECT_EQ(fileContent(d.config(QStringLiteral("mimeapps.list"))),
              "[Default Applications]\n"
              "application/x-orvalis-ovj=orvalis-ovj_auto_file.desktop;\n"
              "application/x-orvalis-ovp=orvalis-ovp_auto_file.desktop;\n");
}

TEST(Associations, MimeAppsListKeepsTheUsersOtherEntries) {
    Desktop d;
    d.root.writeFile(QStringLiteral("config/mimeapps.list"),
                     "[Added Associations]\n"
                     "text/plain=gedit.desktop;\n"
                     "\n"
                     "[Default Applications]\n"
                     "text/plain=gedit.desktop;\n"
                     "application/x-orvalis-ovj=old-orvalis.desktop;\n"
                     "image/png=eog.desktop;\n"
                     "\n"
                     "[Removed Associations]\n"
                     "image/jpeg=gimp.desktop;\n");
    XdgAssociations associations(d.root.fs(), d.processes);
    associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                     VPath("C:\\prog\\orvalis"));
    associations.registerAssociation(QStringLiteral(".OVP"), QStringLiteral("OVP_AUTO_FILE"),
                                     VPath("C:\\prog\\runorva"));
    EXPECT_EQ(fileContent(d.config(QStringLiteral("mimeapps.list"))),
              "[Added Associations]\n"
              "text/plain=gedit.desktop;\n"
              "\n"
              "[Default Applications]\n"
              "text/plain=gedit.desktop;\n"
              "application/x-orvalis-ovj=orvalis-ovj_auto_file.desktop;\n"
              "image/png=eog.desktop;\n"
              "application/x-orvalis-ovp=orvalis-ovp_auto_file.desktop;\n"
              "\n"
              "[Removed Associations]\n"
              "image/jpeg=gimp.desktop;\n");
}

TEST(Associations, AProgramPathWithBlanksAndQuotesStaysOneArgument) {
    Desktop d;
    d.root.writeFile(QStringLiteral("c/My \"Shows\" $HOME/100%/orvalis"), "elf");
    XdgAssociations associations(d.root.fs(), d.processes);
    associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                     VPath("C:\\my \"shows\" $home\\100%\\ORVALIS"));
    const QByteArray desktop =
        fileContent(d.data(QStringLiteral("applications/orvalis-ovj_auto_file.desktop")));
    QString exec;
    for (const QByteArray& line : desktop.split('\n')) {
        if (line.startsWith("Exec=")) {
            exec = QString::fromUtf8(line.mid(5));
        }
    }
    EXPECT_EQ(parseDesktopExec(exec),
              (QStringList{d.root.native(QStringLiteral("c/My \"Shows\" $HOME/100%/orvalis")),
                           QStringLiteral("%f")}));
}

TEST(Associations, UpdateToolsThatAreNotInstalledAreNotStarted) {
    Desktop d;
    qputenv("PATH", d.root.native(QStringLiteral("c")).toUtf8());
    XdgAssociations associations(d.root.fs(), d.processes);
    associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                     VPath("C:\\prog\\orvalis"));
    EXPECT_TRUE(associations.isRegistered(QStringLiteral(".OVJ")));
    EXPECT_TRUE(d.processes.starts.empty());
}

TEST(Associations, AFolderThatCannotBeMadeRaises) {
    Desktop d;
    d.root.writeFile(QStringLiteral("data/mime"), "a file where the folder should be");
    XdgAssociations associations(d.root.fs(), d.processes);
    try {
        associations.registerAssociation(QStringLiteral(".OVJ"), QStringLiteral("OVJ_AUTO_FILE"),
                                         VPath("C:\\prog\\orvalis"));
        FAIL() << "no error raised";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().contains(d.data(QStringLiteral("mime/packages"))))
            << qPrintable(e.message());
    }
    EXPECT_FALSE(associations.isRegistered(QStringLiteral(".OVJ")));
    EXPECT_TRUE(d.processes.starts.empty());
}

TEST(Autostart, SetOverwriteAndRemoveByName) {
    Desktop d;
    d.root.writeFile(QStringLiteral("c/sys/demo.exe"), "elf");
    d.root.writeFile(QStringLiteral("c/sys/other show.exe"), "elf");
    XdgAutostart autostart(d.root.fs());
    const QString entry = d.config(QStringLiteral("autostart/orvalis-demo.desktop"));
    EXPECT_EQ(autostart.entryFile(QStringLiteral("Demo")).str(), entry);
    EXPECT_EQ(autostart.get(QStringLiteral("Demo")), std::nullopt);

    autostart.set(QStringLiteral("Demo"), VPath("C:\\sys\\demo.exe"));
    EXPECT_TRUE(fileContent(entry).contains(
        ("\nExec=" + d.root.native(QStringLiteral("c/sys/demo.exe")) + "\n").toUtf8()));
    EXPECT_EQ(autostart.get(QStringLiteral("DEMO")), VPath("C:\\sys\\demo.exe"));

    autostart.set(QStringLiteral("demo"), VPath("C:\\sys\\other show.exe"));
    EXPECT_EQ(autostart.get(QStringLiteral("Demo")), VPath("C:\\sys\\other show.exe"));
    EXPECT_TRUE(fileContent(entry).contains(
        ("\nExec=\"" + d.root.native(QStringLiteral("c/sys/other show.exe")) + "\"\n").toUtf8()));

    autostart.remove(QStringLiteral("DeMo"));
    EXPECT_FALSE(QFile::exists(entry));
    EXPECT_EQ(autostart.get(QStringLiteral("Demo")), std::nullopt);
    EXPECT_NO_THROW(autostart.remove(QStringLiteral("Demo")));
}

TEST(Autostart, NamesWithAnyCharacterGetTheirOwnEntry) {
    Desktop d;
    d.root.writeFile(QStringLiteral("c/sys/a.exe"), "elf");
    d.root.writeFile(QStringLiteral("c/sys/b.exe"), "elf");
    XdgAutostart autostart(d.root.fs());
    autostart.set(QStringLiteral("../Été 2"), VPath("C:\\sys\\a.exe"));
    autostart.set(QStringLiteral("_2E_2E"), VPath("C:\\sys\\b.exe"));
    EXPECT_EQ(autostart.entryFile(QStringLiteral("../Été 2")).str(),
              d.config(QStringLiteral("autostart/orvalis-%2E%2E%2F%C3%A9t%C3%A9%202.desktop")));
    EXPECT_EQ(autostart.get(QStringLiteral("../été 2")), VPath("C:\\sys\\a.exe"));
    EXPECT_EQ(autostart.get(QStringLiteral("_2e_2e")), VPath("C:\\sys\\b.exe"));
}

// Each case blocks the entry in a way that holds for root too (the suite runs
// as root in CI, and permissions do not stop root): a file where a folder
// must be, or a folder where the entry file must be. Writing the entry then
// raises with a text that names the path (and the system's reason when
// there is one), and no entry is read back.
TEST(Autostart, AnEntryThatCannotBeWrittenRaisesAndNamesThePath) {
    struct Case {
        const char* name;
        const char* blockedBy;  // made below the root before the write
        bool blockerIsAFolder;
        const char* messageStart;  // the failure text up to the path
        const char* path;          // below the configuration folder
    } cases[] = {
        {"a file where the autostart folder must be", "config/autostart", false,
         "Cannot create the folder ", "autostart"},
        {"the autostart folder below a file", "config", false, "Cannot create the folder ",
         "autostart"},
        {"a folder where the entry must be", "config/autostart/orvalis-demo.desktop", true,
         "Cannot write the file ", "autostart/orvalis-demo.desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Desktop d;
        d.root.writeFile(QStringLiteral("c/sys/demo.exe"), "elf");
        const QString blocker = d.root.native(QLatin1String(c.blockedBy));
        if (c.blockerIsAFolder) {
            ASSERT_TRUE(QDir().mkpath(blocker));
        } else {
            ASSERT_TRUE(QDir(blocker).removeRecursively());
            d.root.writeFile(QLatin1String(c.blockedBy), "in the way");
        }
        XdgAutostart autostart(d.root.fs());
        try {
            autostart.set(QStringLiteral("Demo"), VPath("C:\\sys\\demo.exe"));
            ADD_FAILURE() << "no error raised";
        } catch (const Error& e) {
            // The path, then the end of the sentence or the system's reason.
            const QString start = QLatin1String(c.messageStart) + d.config(QLatin1String(c.path));
            const QString rest = e.message().mid(start.size());
            EXPECT_TRUE(e.message().startsWith(start)) << qPrintable(e.message());
            EXPECT_TRUE(rest == u'.' || (rest.startsWith(QLatin1String(": ")) && rest.size() > 3 &&
                                         rest.endsWith(u'.')))
                << qPrintable(e.message());
        }
        EXPECT_EQ(autostart.get(QStringLiteral("Demo")), std::nullopt);
    }
}

// An entry that cannot be removed (a folder in its place, which root cannot
// unlink either) raises with the reason, and is still there.
TEST(Autostart, AnEntryThatCannotBeRemovedRaisesAndStays) {
    Desktop d;
    const QString entry = d.config(QStringLiteral("autostart/orvalis-old.desktop"));
    ASSERT_TRUE(QDir().mkpath(entry + QStringLiteral("/inside")));
    XdgAutostart autostart(d.root.fs());
    try {
        autostart.remove(QStringLiteral("Old"));
        ADD_FAILURE() << "no error raised";
    } catch (const Error& e) {
        const QString start =
            QStringLiteral("Cannot remove the file ") + entry + QStringLiteral(": ");
        EXPECT_TRUE(e.message().startsWith(start)) << qPrintable(e.message());
        EXPECT_GT(e.message().size(), start.size() + 1) << "no reason given";
    }
    EXPECT_TRUE(QFileInfo::exists(entry));
}

TEST(SystemFolder, LivesInTheUsersDataFolderUnlessOverridden) {
    Desktop d;
    d.root.drives->setDrive(u'E', d.root.native(QStringLiteral("data")), DriveKind::Fixed);
    const SystemFolder folder;
    EXPECT_EQ(folder.native().str(), d.data(QStringLiteral("orvalis/system")));
    EXPECT_EQ(folder.path(d.root.fs()), VPath("E:\\orvalis\\system"));
    EXPECT_TRUE(QFileInfo(d.data(QStringLiteral("orvalis/system"))).isDir());

    const SystemFolder chosen(NativePath(d.root.native(QStringLiteral("c/windows/system"))));
    EXPECT_EQ(chosen.path(d.root.fs()), VPath("C:\\windows\\system"));

    const SystemFolder outside(NativePath(d.root.native(QStringLiteral("nodrive"))));
    EXPECT_THROW(outside.path(d.root.fs()), Error);
}

TEST(DesktopExec, ArgumentsAreQuotedAsTheDesktopEntryRulesSay) {
    struct Case {
        QString argument;
        QString written;
    };
    for (const Case& c :
         {Case{"/opt/orvalis/runorva", "/opt/orvalis/runorva"},
          Case{"/opt/my show/runorva", "\"/opt/my show/runorva\""}, Case{"/a\"b", "\"/a\\\"b\""},
          Case{"/a$b`c", "\"/a\\$b\\`c\""}, Case{"/a\\b", "\"/a\\\\b\""},
          Case{"/100%/x", "/100%%/x"}, Case{"/it's", "\"/it's\""}, Case{"", "\"\""}}) {
        EXPECT_EQ(desktopExecArgument(c.argument), c.written) << qPrintable(c.argument);
        EXPECT_EQ(parseDesktopExec(
                      desktopExecArgument(c.argument).replace(u'\\', QStringLiteral("\\\\"))),
                  QStringList{c.argument})
            << qPrintable(c.argument);
    }
}

// A program path goes into the file as escapeDesktopString(desktopExecArgument)
// and comes back through desktopEntryValue and parseDesktopExec: whatever its
// characters, it is the one argument it was. A blank the reader would trim (a
// no-break space at an end) is kept inside quotes.
TEST(DesktopExec, APathReadBackFromTheEntryIsThePathWritten) {
    const QString nbsp(QChar(0x00A0));
    for (const QString& path :
         {QStringLiteral("/opt/orvalis/runorva"), QStringLiteral(" /lead"),
          QStringLiteral("/a\\b\\\\c"), QStringLiteral("/tab\there"), QStringLiteral("/line\nbreak"),
          QStringLiteral("/cr\r"), QStringLiteral("/show") + nbsp, nbsp + QStringLiteral("/show"),
          QStringLiteral("/%f"), QString()}) {
        const QByteArray entry = "[Desktop Entry]\nName=x\nExec=" +
                                 escapeDesktopString(desktopExecArgument(path)).toUtf8() + "\n";
        const auto value = desktopEntryValue(entry, QStringLiteral("Exec"));
        ASSERT_TRUE(value.has_value()) << qPrintable(path);
        EXPECT_EQ(parseDesktopExec(*value), QStringList{path}) << qPrintable(path);
    }
}
