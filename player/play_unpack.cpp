#include "player/play_unpack.h"

#include "platform/fs.h"
#include "player/messages.h"

namespace player {

platform::VPath PlayWorkFolder(const platform::VPath& playerFolder) {
    return playerFolder.child(QStringLiteral("base"));
}

bool UnpackForPlay(const core::PackEnvironment& env, const platform::VPath& presentationFile,
                   const platform::VPath& playerFolder, core::UnpackReport* report) {
    const platform::FileSystem& fs = env.fs;
    const platform::VPath base = PlayWorkFolder(playerFolder);
    fs.makePath(base);
    fs.deletePlainFilesIn(base);

    // A missing pack is not copied: the unpack then tells its path.
    const platform::VPath pages = base.child(QStringLiteral("pages.tae"));
    if (fs.isFile(presentationFile)) {
        fs.copyFile(presentationFile, pages, true);
        fs.clearReadOnly(pages);
    }
    const platform::VPath keywords = core::KeywordFileOfPack(presentationFile);
    if (fs.isFile(keywords)) {
        fs.copyFile(keywords, base.child(QStringLiteral("MOTS.PMG")), true);
    }

    if (!core::UnpackPresentation(env, pages, base, core::UnpackOptions::player(), report)) {
        if (env.showMessage) {
            env.showMessage(env.lang.text(msg::kElementsNotLoaded));
        }
        return false;
    }
    return true;
}

}  // namespace player
