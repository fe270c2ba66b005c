#pragma once

#include "platform/processes.h"

#include <functional>
#include <vector>

namespace platform::testing {

// Records every start instead of starting anything.
class FakeProcesses final : public Processes {
public:
    struct Start {
        QString program;  // the virtual path as given, or the native one
        QStringList args;
        QString workDir;  // as given; empty for "the current folder"
        bool native = false;
    };
    struct Wait {
        QString file;
        int pollMs;
        qint64 pid;
    };

    StartedProcess startDetached(const VPath& program, const QStringList& args,
                                 const VPath& workDir) override;
    StartedProcess startDetachedNative(const NativePath& program, const QStringList& args,
                                       const NativePath& workDir) override;
    bool waitForFile(const VPath& file, int pollMs, qint64 pid) override;

    std::vector<Start> starts;
    std::vector<Wait> waits;
    // What every start answers; pid grows by one per start.
    bool startSucceeds = true;
    qint64 nextPid = 4242;
    // What waitForFile answers.
    bool fileAppears = true;
    // Runs at each start, e.g. to write the file a started program would.
    std::function<void(const Start&)> onStart;
};

}  // namespace platform::testing
