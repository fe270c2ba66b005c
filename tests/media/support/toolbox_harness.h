#pragma once

#include "core/drive_scan.h"
#include "media/media_toolbox.h"
#include "platform/testing/temp_root.h"
#include "support/test_lang.h"

#include <QStringList>
#include <memory>

namespace mediatest {

// A media toolbox over a temporary root and the English texts; the messages
// it shows are collected in shown. startToolbox() makes it once the drives
// are set.
struct ToolboxHarness {
    void startToolbox() {
        media::MediaHost host;
        host.fs = &root.fs();
        host.drives = &drives;
        host.message = LookupOf(lang);
        host.showMessage = [this](const QString& text) { shown << text; };
        toolbox = std::make_unique<media::MediaToolbox>(host);
    }

    platform::testing::TempRoot root;
    core::LangTable lang = EnglishTable();
    core::DriveState drives;
    QStringList shown;
    std::unique_ptr<media::MediaToolbox> toolbox;
};

}  // namespace mediatest
