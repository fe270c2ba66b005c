#pragma once

#include "platform/desktop_integration.h"
#include "platform/errors.h"

#include <map>

namespace platform::testing {

// Associations kept in memory.
class FakeAssociations final : public Associations {
public:
    struct Registration {
        QString progId;
        QString program;
        QString description;
    };

    bool isRegistered(const QString& ext) const override {
        return registered.count(ext.toUpper()) != 0;
    }
    void registerAssociation(const QString& ext, const QString& progId, const VPath& program,
                             const QString& description = {}) override {
        ++registerCalls;
        if (failWith) {
            throw Error(*failWith);
        }
        registered[ext.toUpper()] = {progId, program.text(), description};
    }

    // By upper-case extension (".OVJ").
    std::map<QString, Registration> registered;
    int registerCalls = 0;
    std::optional<QString> failWith;  // makes every registration raise
};

// Start-up entries kept in memory, by case-insensitive name.
class FakeAutostart final : public Autostart {
public:
    void set(const QString& name, const VPath& program) override {
        if (failWith) {
            throw Error(*failWith);
        }
        entries[name.toLower()] = program;
    }
    void remove(const QString& name) override {
        if (failWith) {
            throw Error(*failWith);
        }
        entries.erase(name.toLower());
    }
    std::optional<VPath> get(const QString& name) const override {
        const auto it = entries.find(name.toLower());
        if (it == entries.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    std::map<QString, VPath> entries;  // by lower-case name
    std::optional<QString> failWith;   // makes every change raise
};

}  // namespace platform::testing
