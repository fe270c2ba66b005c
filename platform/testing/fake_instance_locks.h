#pragma once

#include "platform/instance_lock.h"

#include <map>
#include <set>

namespace platform::testing {

// Named locks without files: a test says which names another process holds.
class FakeInstanceLocks final : public InstanceLocks {
public:
    // Another process, pid, holds name (0: a holder whose id is unknown).
    void holdElsewhere(const QString& name, qint64 pid) { elsewhere_[name] = pid; }

    bool tryAcquire(const QString& name) override {
        if (elsewhere_.count(name) != 0) {
            return false;
        }
        held_.insert(name);
        return true;
    }
    void release(const QString& name) override { held_.erase(name); }
    bool holds(const QString& name) const override { return held_.count(name) != 0; }
    std::optional<qint64> holderPid(const QString& name) const override {
        if (holds(name)) {
            return ownPid;
        }
        const auto it = elsewhere_.find(name);
        if (it == elsewhere_.end() || it->second == 0) {
            return std::nullopt;
        }
        return it->second;
    }

    qint64 ownPid = 1000;

private:
    std::map<QString, qint64> elsewhere_;
    std::set<QString> held_;
};

}  // namespace platform::testing
