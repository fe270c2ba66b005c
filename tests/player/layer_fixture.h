#pragma once

// The layer compositor over a PlayerFixture, as the player's window makes
// it: the toolbox in the player's configuration and the page archive
// reader, on the fixture's files, language table and OK box.
#include "core/drive_scan.h"
#include "media/media_toolbox.h"
#include "player/layer_compositor.h"
#include "player/media_access.h"
#include "player/page_archive.h"
#include "player_fixture.h"

#include <functional>
#include <memory>

namespace playertest {

struct LayerParts {
    std::unique_ptr<media::MediaToolbox> toolbox;
    std::unique_ptr<player::PageArchive> archive;
    std::shared_ptr<player::LayerCompositor> layers;
};

// closeWindow stands for the player's window closing after a not-found
// message.
inline LayerParts MakeLayerParts(PlayerFixture& f, core::DriveState& drives,
                                 std::function<void()> closeWindow) {
    LayerParts parts;
    media::MediaHost host{&f.root.fs(),
                          &drives,
                          [&f](int n) { return f.lang.text(n); },
                          [&f](const QString& t) { f.okBoxes << t; },
                          player::PlayerMediaOptions(),
                          std::move(closeWindow)};
    parts.toolbox = std::make_unique<media::MediaToolbox>(host);
    media::MediaToolbox* toolbox = parts.toolbox.get();
    parts.archive = std::make_unique<player::PageArchive>(player::ArchiveEnvironment{
        &f.root.fs(),
        [&f](int n) { return f.lang.text(n); },
        [&f](const QString& t) { f.okBoxes << t; },
        [toolbox](const QString& p) { return player::LocateActionFile(*toolbox, p); },
        {}});
    parts.layers = std::make_shared<player::LayerCompositor>(*parts.toolbox, *parts.archive);
    return parts;
}

}  // namespace playertest
