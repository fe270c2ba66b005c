// The sample project staged beside the tool: its records use the keywords of
// the shipped language table and the fields as each kind uses them, and its
// drive-less media paths lead to the staged media.
#include "core/kinds.h"
#include "core/lang_table.h"
#include "core/records.h"
#include "core/settings_lines.h"
#include "core/typed_file.h"
#include "platform/testing/temp_root.h"
#include "core/element_pack.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

using core::TElementRecord;
using platform::VPath;

namespace {

// The staged program folder seen through a drive D: at the file system's
// root, so that a drive-less path of the sample reads "D:" + path.
struct StagedSample : ::testing::Test {
    platform::testing::TempRoot root;
    core::LangTable lang;
    QString sampleNative = platform::testing::programDir() + "/sample";
    VPath sample;

    void SetUp() override {
        ASSERT_TRUE(QFileInfo::exists(sampleNative + "/Sample.OVJ")) << "no staged sample";
        root.drives->setDrive(u'D', "/", platform::DriveKind::Fixed);
        sample = *root.fs().toVirtual(platform::NativePath(QFileInfo(sampleNative).canonicalFilePath()));
        // The language the tool's settings choose, as the sample's maker reads it.
        const QString language = core::ToolLanguage(
            core::SettingsLines::load(root.fs(), sample.parent().child("orvalis.ini")));
        lang = core::LangTable::load(root.fs(), core::LanguageTablePath(sample.parent(), language));
        // The paths follow the drive table of the machine that made the
        // sample; with a drives.conf that does not put "/" at the first
        // drive, they cannot be checked this way.
        const QString pack = core::SettingsLines::load(root.fs(), sample.child("Sample.ini")).line(0);
        if (pack.mid(2) != sample.child("Sample.OVP").withoutDrive()) {
            GTEST_SKIP() << "the sample was made for another drive table: " << pack.toStdString();
        }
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
}

TEST_F(StagedSample, RecordsUseTheLanguageKeywordsAndFindTheirMedia) {
    root.writeFile("c/w/.keep", "");
    const core::PackEnvironment env{root.fs(), lang, {}};
    core::UnpackReport report;
    ASSERT_TRUE(core::UnpackPresentation(env, sample.child("Sample.OVP"), VPath("C:\\w"), &report));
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
                const QByteArray bytes = root.fs().readAll(VPath("D:" + r.FileName));
                EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WAVE") << where;
            } else if (r.Kind >= core::kind::FirstPicture && r.Kind <= core::kind::LastPicture) {
                EXPECT_TRUE(isMessage(r.Transition, 220, 258)) << where;
                EXPECT_TRUE(isMessage(r.Effect, 200, 216)) << where;
                if (r.FileName == lang.text(121)) {
                    EXPECT_TRUE(isMessage(r.Text, 180, 182)) << where;
                } else {
                    ASSERT_TRUE(r.FileName.startsWith('\\')) << where;
                    const auto native = root.fs().resolve(VPath("D:" + r.FileName));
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
