// The sample project staged beside the tool: its records use the keywords of
// the shipped language table and the fields as each kind uses them, and its
// drive-less media paths lead to the sample's media.
#include "core/element_pack.h"
#include "core/kinds.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "fresh_sample.h"
#include "platform/testing/temp_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using core::TElementRecord;
using platform::VPath;

namespace {

// The staged sample, seen through a drive S: at the staged program folder,
// and a sample made afresh by the program that made the staged one, for a
// program folder C:\prog in the test's own root (see MakeFreshSample): the
// media paths are checked on the fresh one.
struct StagedSample : ::testing::Test {
    platform::testing::TempRoot root;
    core::LangTable lang;
    VPath sample{"S:\\sample"};
    VPath made{"C:\\prog\\sample"};

    void SetUp() override {
        const QString program = platform::testing::programDir();
        ASSERT_TRUE(QFileInfo::exists(program + "/sample/Sample.OVJ")) << "no staged sample";
        root.drives->setDrive(u'S', program, platform::DriveKind::Fixed);
        // The language the tool's settings choose, as the sample's maker reads it.
        const QString language = core::ToolLanguage(
            core::SettingsLines::load(root.fs(), sample.parent().child("orvalis.ini")));
        lang = core::LangTable::load(root.fs(), core::LanguageTablePath(sample.parent(), language));
        ASSERT_NO_FATAL_FAILURE(makeSample(program));
    }

    void makeSample(const QString&) {
        const QString failure =
            workspace::testing::MakeFreshSample(root, "c/prog", QStringLiteral(ORVALIS_MAKE_SAMPLE));
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    }

    bool isMessage(const QString& text, int first, int last) const {
        for (int n = first; n <= last; ++n) {
            if (lang.text(n) == text) return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(StagedSample, HasItsPagesKeywordsAndSettings) {
    const auto pages = core::readRecordFile<core::TPageRecord>(root.fs(), sample.child("Sample.OVJ"));
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1].PageNumber, 1);
    EXPECT_EQ(pages[1].Title, QStringLiteral("Bienvenue au jardin"));
    const auto keywords = core::readRecordFile<core::TKeywordRecord>(root.fs(), sample.child("Sample.PMG"));
    ASSERT_GE(keywords.size(), 2u);
    EXPECT_EQ(keywords[1].Keyword, QStringLiteral("jardin"));
    const auto settings = core::SettingsLines::load(root.fs(), sample.child("Sample.ini"));
    EXPECT_EQ(settings.lines().mid(1, 3), (QStringList{"640", "480", "1"}));
    EXPECT_TRUE(settings.line(0).endsWith("\\sample\\Sample.OVP"))
        << settings.line(0).toStdString();
    // The fresh sample is the staged one but for the folder its paths name.
    for (const char* file : {"Sample.OVJ", "Sample.PMG"}) {
        EXPECT_EQ(root.fs().readAll(made.child(file)), root.fs().readAll(sample.child(file)))
            << file;
    }
}

// The staged pack holds the fresh one's records but for the folder their
// media paths name, so what the next test finds in the fresh one holds for
// the staged one.
TEST_F(StagedSample, StagedRecordsAreTheFreshOnesButForTheirFolder) {
    const QString pack = core::SettingsLines::load(root.fs(), sample.child("Sample.ini")).line(0);
    const QString stagedFolder = pack.mid(2).chopped(QStringLiteral("\\Sample.OVP").size());
    const QString madeFolder = made.withoutDrive();
    const core::PackEnvironment env{root.fs(), lang, {}};
    root.writeFile("c/staged/.keep", "");
    root.writeFile("c/made/.keep", "");
    ASSERT_TRUE(core::UnpackPresentation(env, sample.child("Sample.OVP"), VPath("C:\\staged")));
    ASSERT_TRUE(core::UnpackPresentation(env, made.child("Sample.OVP"), VPath("C:\\made")));
    for (int page = 1; page <= 3; ++page) {
        const QString journal = QString("%1.Jou").arg(page);
        auto staged =
            core::readRecordFile<TElementRecord>(root.fs(), VPath("C:\\staged").child(journal));
        const auto fresh =
            core::readRecordFile<TElementRecord>(root.fs(), VPath("C:\\made").child(journal));
        for (TElementRecord& r : staged) {
            if (r.FileName.startsWith(stagedFolder + u'\\')) {
                r.FileName = madeFolder + r.FileName.mid(stagedFolder.size());
            }
        }
        EXPECT_EQ(staged, fresh) << "page " << page;
    }
}

TEST_F(StagedSample, RecordsUseTheLanguageKeywordsAndFindTheirMedia) {
    // The settings name the pack where the maker put it.
    EXPECT_EQ(core::SettingsLines::load(root.fs(), made.child("Sample.ini")).line(0),
              made.child("Sample.OVP").text());
    root.writeFile("c/w/.keep", "");
    const core::PackEnvironment env{root.fs(), lang, {}};
    core::UnpackReport report;
    ASSERT_TRUE(core::UnpackPresentation(env, made.child("Sample.OVP"), VPath("C:\\w"), &report));
    EXPECT_EQ(report.pages, 3);
    EXPECT_TRUE(root.fileExists("c/w/MOTS.PMG"));

    QSet<int> kinds;
    for (int page = 1; page <= 3; ++page) {
        auto records = core::readRecordFile<TElementRecord>(root.fs(), VPath(QString("C:\\w\\%1.Jou").arg(page)));
        ASSERT_GT(records.size(), 1u) << "page " << page;
        records.erase(records.begin());
        for (size_t i = 1; i < records.size(); ++i) {  // play order
            EXPECT_LE(std::pair(records[i - 1].Column, records[i - 1].Kind),
                      std::pair(records[i].Column, records[i].Kind));
        }
        for (const TElementRecord& r : records) {
            const std::string where = QString("page %1 kind %2").arg(page).arg(r.Kind).toStdString();
            kinds.insert(r.Kind);
            EXPECT_TRUE(isMessage(r.Action, 280, 291)) << where;
            EXPECT_TRUE(r.OnClick == "oui" || r.OnClick == "non") << where;
            EXPECT_TRUE(r.ReverseNext == "oui" || r.ReverseNext == "non") << where;
            if (r.Kind == core::kind::Sound) {
                EXPECT_TRUE(isMessage(r.Text, 380, 382)) << where;
                const QByteArray bytes = root.fs().readAll(VPath("C:" + r.FileName));
                EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") << where;
            } else if (r.Kind >= core::kind::FirstPicture && r.Kind <= core::kind::LastPicture) {
                EXPECT_TRUE(isMessage(r.Transition, 220, 258)) << where;
                EXPECT_TRUE(isMessage(r.Effect, 200, 216)) << where;
                if (r.FileName == lang.text(121)) {
                    EXPECT_TRUE(isMessage(r.Text, 180, 182)) << where;
                } else {
                    ASSERT_TRUE(r.FileName.startsWith('\\')) << where;
                    const auto native = root.fs().resolve(VPath("C:" + r.FileName));
                    ASSERT_TRUE(native.has_value()) << where << " " << r.FileName.toStdString();
                    EXPECT_FALSE(QImage(native->str()).isNull()) << where;
                }
                if (r.Kind == core::kind::Background) {
                    EXPECT_EQ(QRect(r.Left, r.Top, r.Width, r.Height), QRect(0, 0, 640, 480));
                }
            } else if (r.Kind >= core::kind::FirstText && r.Kind <= core::kind::LastText) {
                EXPECT_TRUE(isMessage(r.Transition, 220, 258)) << where;
                EXPECT_TRUE(r.Text.startsWith(lang.text(142) + ',')) << where;
                EXPECT_TRUE(isMessage(r.Effect.section(',', 0, 0), 145, 147)) << where;
            } else if (r.Kind >= core::kind::FirstZone && r.Kind <= core::kind::LastZone) {
                EXPECT_EQ(r.FileName, lang.text(168) + ' ' + QString::number(r.Kind - 49)) << where;
                EXPECT_NE(r.Action, lang.text(280)) << where;
            } else {
                ADD_FAILURE() << "unexpected " << where;
            }
        }
    }
    // A sound, pictures, texts and a hot zone.
    for (int k : {1, 3, 4, 30, 50}) {
        EXPECT_TRUE(kinds.contains(k)) << k;
    }
}
