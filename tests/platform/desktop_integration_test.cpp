#include "platform/desktop_integration.h"
#include "platform/errors.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/temp_root.h"
#include "process_support.h"

#include <gtest/gtest.h>
#include <unistd.h>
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

TEST(Autostart, AnAutostartFolderThatCannotBeWrittenRaises) {
    Desktop d;
    d.root.writeFile(QStringLiteral("c/sys/demo.exe"), "elf");
    d.root.writeFile(QStringLiteral("config/autostart"), "a file where the folder should be");
    XdgAutostart autostart(d.root.fs());
    EXPECT_THROW(autostart.set(QStringLiteral("Demo"), VPath("C:\\sys\\demo.exe")), Error);
}

TEST(Autostart, AReadOnlyAutostartFolderRaises) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    Desktop d;
    d.root.writeFile(QStringLiteral("c/sys/demo.exe"), "elf");
    XdgAutostart autostart(d.root.fs());
    autostart.set(QStringLiteral("Old"), VPath("C:\\sys\\demo.exe"));
    const QString folder = d.config(QStringLiteral("autostart"));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(autostart.set(QStringLiteral("Demo"), VPath("C:\\sys\\demo.exe")), Error);
    EXPECT_THROW(autostart.remove(QStringLiteral("Old")), Error);
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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
