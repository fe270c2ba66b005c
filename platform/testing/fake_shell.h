#pragma once

#include "platform/shell.h"

#include <QStringList>

namespace platform::testing {

// Records what would be opened: a URL as its text, a file as its virtual
// path as given.
class FakeShell final : public Shell {
public:
    bool open(const QUrl& url) override {
        opened << url.toString();
        return succeeds;
    }
    bool open(const VPath& file) override {
        opened << file.text();
        return succeeds;
    }

    QStringList opened;
    bool succeeds = true;
};

}  // namespace platform::testing
