#include "platform/testing/fake_processes.h"

namespace platform::testing {
namespace {

StartedProcess record(FakeProcesses& self, FakeProcesses::Start start) {
    self.starts.push_back(std::move(start));
    if (self.onStart) {
        self.onStart(self.starts.back());
    }
    if (!self.startSucceeds) {
        return {};
    }
    return {true, self.nextPid++};
}

}  // namespace

StartedProcess FakeProcesses::startDetached(const VPath& program, const QStringList& args,
                                            const VPath& workDir) {
    return record(*this, {program.text(), args, workDir.text(), false});
}

StartedProcess FakeProcesses::startDetachedNative(const NativePath& program,
                                                  const QStringList& args,
                                                  const NativePath& workDir) {
    return record(*this, {program.str(), args, workDir.str(), true});
}

bool FakeProcesses::waitForFile(const VPath& file, int pollMs, qint64 pid) {
    waits.push_back({file.text(), pollMs, pid});
    return fileAppears;
}

}  // namespace platform::testing
