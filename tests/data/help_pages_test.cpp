// Every help page a window opens is shipped, in both help trees.
#include "platform/testing/temp_root.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct HelpPage {
    const char* window;
    const char* french;
    const char* english;
};

const HelpPage kPages[] = {
    {"main window", "sommaire.htm", "homeovp.htm"},
    {"welcome", "ouverture.htm", "openningmdb.htm"},
    {"welcome, quick start", "demarrage.htm", "quickstart.htm"},
    {"new page", "nouvelle_page.htm", "new_page.htm"},
    {"keywords", "motscles.htm", "keywords.htm"},
    {"general properties", "parametrage.htm", "general_properties.htm"},
    {"project properties", "parametre_projet.htm", "project_properties.htm"},
    {"project files", "fichier_projet.htm", "project_properties.htm"},
    {"copy files", "fichier_projet.htm", "project_files.htm"},
    {"picture", "image.htm", "image.htm"},
    {"background", "disparition.htm", "background.htm"},
    {"character", "personnage.htm", "characters.htm"},
    {"animation", "animation.htm", "animation.htm"},
    {"panorama", "panorama.htm", "panorama.htm"},
    {"text", "texte.htm", "text.htm"},
    {"hot zone", "zoneclic.htm", "hot_zone.htm"},
    {"video", "video.htm", "video.htm"},
    {"sound", "son.htm", "sound.htm"},
    {"long text", "longtexte.htm", "long_text.htm"},
    {"export", "appli.htm", "export_presentation.htm"},
};

}  // namespace

TEST(HelpPages, EveryPageAWindowOpensIsShipped) {
    const QString root = platform::testing::programDir() + QStringLiteral("/aide/");
    for (const HelpPage& p : kPages) {
        EXPECT_TRUE(QFileInfo(root + "aide_france/aideovp/" + p.french).isFile())
            << p.window << ": " << p.french;
        EXPECT_TRUE(QFileInfo(root + "aide_us/aideovp_us/" + p.english).isFile())
            << p.window << ": " << p.english;
    }
}
