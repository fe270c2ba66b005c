// The authoring tool's start-up and shut-down without its windows: the
// state, the work folder, the settings and Qt's translations.
#include "core/lang_table.h"
#include "platform/qt_translations.h"
#include "platform/testing/gtest_main.h"
#include "platform/testing/temp_root.h"
#include "workspace/editor_session.h"
#include "workspace/page_model.h"
#include "workspace/state.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using platform::VPath;
using workspace::EditorSession;
using workspace::EditorStartup;

namespace {

// A language table with the texts start-up takes: 91 names the untitled
// project.
QByteArray languageTable(const QByteArray& untitled) {
    QByteArray bytes;
    for (int i = 0; i <= 160; ++i) {
        bytes += QByteArray::number(i) + ',' + (i == 91 ? untitled : QByteArray()) + "\r\n";
    }
    return bytes;
}

// The program folder C:\prog with its settings, the French and English
// tables, and work left in the work folder by an earlier run.
struct SessionFixture : ::testing::Test {
    platform::testing::TempRoot root;
    workspace::WorkspaceState state;
    std::unique_ptr<workspace::PageModel> page;
    std::unique_ptr<EditorSession> session;

    void SetUp() override {
        writeSettings(QStringList(15, "$"));
        root.writeFile("c/prog/lang/FRENCH.asc", languageTable("Sans titre"));
        root.writeFile("c/prog/lang/ENGLISH.asc", languageTable("Untitled"));
        root.writeFile("c/prog/base/stale.tmp", "left by a crash");
        state.AppDir = QStringLiteral("C:\\prog");
        page = std::make_unique<workspace::PageModel>(state, root.fs());
        session = std::make_unique<EditorSession>(state, root.fs(), *page);
    }

    void writeSettings(const QStringList& lines) {
        QByteArray bytes;
        for (const QString& l : lines) bytes += l.toLatin1() + "\r\n";
        root.writeFile("c/prog/orvalis.ini", bytes);
    }
    QStringList settingsOnDisk() {
        return root.fs().readTextLines(VPath("C:\\prog\\orvalis.ini"));
    }
};

TEST_F(SessionFixture, StartSetsTheStateAndEmptiesTheWorkFolder) {
    const EditorStartup startup = session->start(1024);
    ASSERT_TRUE(startup.started()) << startup.settingsError.toStdString();
    EXPECT_FALSE(startup.languageTableMissing);
    EXPECT_EQ(state.Language, QStringLiteral("FRENCH"));
    EXPECT_EQ(state.GeneralSettings.line(14), QStringLiteral("FRENCH"));
    EXPECT_EQ(state.ScreenWidth, 1024);
    EXPECT_EQ(state.ScreenHeight, 768);
    EXPECT_EQ(state.ProjectWidth, 1024);
    EXPECT_EQ(state.ProjectHeight, 768);
    EXPECT_EQ(state.Modified, 0);
    EXPECT_EQ(state.ProjectFileName, QStringLiteral("Sans titre"));
    EXPECT_TRUE(state.isUntitled());
    EXPECT_EQ(state.PresentationBase, QStringLiteral("C:\\prog\\base"));
    EXPECT_EQ(state.ProjectFolder, QStringLiteral("C:\\prog"));
    EXPECT_EQ(state.Drives.MediaDrive, QStringLiteral("C:"));
    EXPECT_EQ(state.Drives.KnownDrives[0], QStringLiteral("C:"));
    EXPECT_EQ(state.CurrentPage, 0);
    EXPECT_EQ(state.PageIndex, 1);
    EXPECT_EQ(state.HasPages, 0);
    EXPECT_EQ(state.CellText, QStringLiteral("0"));
    EXPECT_EQ(state.DialogColour2, 255);
    EXPECT_TRUE(state.Rows.allocated);
    EXPECT_EQ(state.Rows.RowWidth[3], 1024);
    EXPECT_FALSE(root.fileExists("c/prog/base/stale.tmp"));
    EXPECT_TRUE(root.fileExists("c/prog/base/PAGES.TAE"));
    EXPECT_TRUE(state.PagesFile.isOpen());
}

TEST_F(SessionFixture, SettingsThatCannotBeReadEndTheStartBeforeAnythingIsTouched) {
    ASSERT_TRUE(root.fs().deleteFile(VPath("C:\\prog\\orvalis.ini")));
    const EditorStartup startup = session->start(1024);
    EXPECT_FALSE(startup.started());
    EXPECT_TRUE(startup.settingsError.contains("C:\\prog\\orvalis.ini"))
        << startup.settingsError.toStdString();
    EXPECT_TRUE(state.Language.isEmpty());
    EXPECT_TRUE(root.fileExists("c/prog/base/stale.tmp"));
    EXPECT_FALSE(root.fileExists("c/prog/base/PAGES.TAE"));
    EXPECT_FALSE(state.PagesFile.isOpen());
}

TEST_F(SessionFixture, TheLanguageLineChoosesTheTable) {
    struct Case {
        const char* line14;
        const char* language;
        bool missing;
        const char* untitled;
    };
    const Case cases[] = {
        {"$", "FRENCH", false, "Sans titre"},
        {"ENGLISH", "ENGLISH", false, "Untitled"},
        // No table: the tool goes on with empty texts after telling so.
        {"GERMAN", "GERMAN", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line14);
        QStringList ini(15, "$");
        ini[14] = c.line14;
        writeSettings(ini);
        workspace::WorkspaceState fresh;
        fresh.AppDir = QStringLiteral("C:\\prog");
        workspace::PageModel freshPage(fresh, root.fs());
        EditorSession starting(fresh, root.fs(), freshPage);
        const EditorStartup startup = starting.start(800);
        ASSERT_TRUE(startup.started());
        EXPECT_EQ(startup.languageTableMissing, c.missing);
        EXPECT_EQ(fresh.Language, QString(c.language));
        EXPECT_EQ(fresh.MemoLang.isEmpty(), c.missing);
        EXPECT_EQ(fresh.ProjectFileName, QString(c.untitled));
    }
    EXPECT_STREQ(workspace::kLanguageTableMissing, "Fichier traduction introuvable.");
}

TEST(QtLanguageCode, NamesTheLanguagesQtTranslates) {
    EXPECT_EQ(workspace::QtLanguageCode("FRENCH"), QStringLiteral("fr"));
    EXPECT_EQ(workspace::QtLanguageCode("ENGLISH"), QStringLiteral("en"));
    EXPECT_EQ(workspace::QtLanguageCode("french"), QString());
    EXPECT_EQ(workspace::QtLanguageCode("GERMAN"), QString());
}

// Yes, No, Cancel and the file dialogs speak the language of the messages.
TEST_F(SessionFixture, QtsOwnTextsTakeTheLanguageOfTheMessages) {
    if (!QFile::exists(QDir(platform::QtTranslations::folder()).filePath("qtbase_fr.qm"))) {
        GTEST_SKIP() << "Qt's French translations are not installed in "
                     << platform::QtTranslations::folder().toStdString();
    }
    const QString english = QCoreApplication::translate("QPlatformTheme", "Cancel");
    ASSERT_TRUE(session->start(800).started());
    EXPECT_TRUE(session->qtTranslationsInstalled());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Annuler"));
    // They last as long as the session.
    session.reset();
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), english);
}

TEST_F(SessionFixture, ALanguageQtHasNoTranslationsForKeepsQtsTexts) {
    QStringList ini(15, "$");
    ini[14] = "GERMAN";
    writeSettings(ini);
    ASSERT_TRUE(session->start(800).started());
    EXPECT_FALSE(session->qtTranslationsInstalled());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

TEST_F(SessionFixture, ShutDownSavesTheSettingsThenCleansUp) {
    ASSERT_TRUE(session->start(800).started());
    state.ProjectFileName = QStringLiteral("C:\\shows\\demo.OVJ");
    state.GeneralSettings.setLine(6, QStringLiteral("C:\\shows\\demo.OVJ"));
    for (const char* file : {"c/prog/base/1.ACT", "c/prog/base/mots.pmg", "c/prog/base/def.cop",
                             "c/prog/copy.cop"}) {
        root.writeFile(file, "work");
    }
    EXPECT_EQ(session->saveSettings(), std::nullopt);
    const QStringList onDisk = settingsOnDisk();
    EXPECT_EQ(onDisk.value(6), QStringLiteral("C:\\shows\\demo.OVJ"));
    EXPECT_EQ(onDisk.value(11), QStringLiteral("C:\\shows\\demo.OVJ"));
    EXPECT_EQ(onDisk.value(14), QStringLiteral("FRENCH"));
    // Saving the settings touches no work.
    EXPECT_TRUE(root.fileExists("c/prog/base/1.ACT"));

    session->cleanUp();
    for (const char* file : {"c/prog/base/1.ACT", "c/prog/base/PAGES.TAE", "c/prog/base/mots.pmg",
                             "c/prog/base/def.cop", "c/prog/copy.cop"}) {
        EXPECT_FALSE(root.fileExists(file)) << file;
    }
    EXPECT_FALSE(state.PagesFile.isOpen());
    EXPECT_FALSE(state.Rows.allocated);
    EXPECT_TRUE(root.fileExists("c/prog/orvalis.ini"));
}

TEST_F(SessionFixture, AnUntitledProjectLeavesLine11AsItWas) {
    QStringList ini(15, "$");
    ini[11] = "C:\\old.OVJ";
    writeSettings(ini);
    ASSERT_TRUE(session->start(800).started());
    EXPECT_EQ(session->saveSettings(), std::nullopt);
    EXPECT_EQ(settingsOnDisk().value(11), QStringLiteral("C:\\old.OVJ"));
}

TEST_F(SessionFixture, ASettingsWriteFailureIsReportedWhileTheWorkIsStillThere) {
    ASSERT_TRUE(session->start(800).started());
    root.writeFile("c/prog/base/1.ACT", "work");
    // The settings file cannot be replaced: a folder now has its name.
    ASSERT_TRUE(QFile::remove(root.native("c/prog/orvalis.ini")));
    ASSERT_TRUE(QDir().mkpath(root.native("c/prog/orvalis.ini")));
    const auto failure = session->saveSettings();
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->startsWith("The settings could not be saved.")) << failure->toStdString();
    EXPECT_TRUE(root.fileExists("c/prog/base/1.ACT"));
    session->cleanUp();
    EXPECT_FALSE(root.fileExists("c/prog/base/1.ACT"));
}

}  // namespace

int main(int argc, char** argv) {
    return platform::testing::RunGoogleTests<QCoreApplication>(argc, argv);
}
