#pragma once

#include "platform/window_directory.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace platform::testing {

// A window directory in memory. Windows of "other processes" are added by
// the test; the windows the code under test publishes are found by their
// current caption, as ownPid's. Requests are recorded and answered with
// `answers`; none is carried out unless onSend does it.
class FakeWindowDirectory final : public WindowDirectory {
public:
    struct Sent {
        FoundWindow window;
        WindowRequest request;
        int timeoutMs;
    };

    FakeWindowDirectory();
    ~FakeWindowDirectory() override;

    // A window titled title shown by process pid.
    FoundWindow addWindow(const QString& title, qint64 pid);
    void removeWindow(const FoundWindow& window);

    std::unique_ptr<PublishedWindow> publish(QWidget* window) override;
    std::optional<FoundWindow> find(const QString& title) override;
    std::optional<FoundWindow> findByPid(qint64 pid) override;

    qint64 ownPid = 1000;
    bool answers = true;
    std::function<void(const Sent&)> onSend;
    std::vector<Sent> sent;
    std::vector<QString> searches;  // every title asked for with find()

protected:
    bool sendRequest(const FoundWindow& window, WindowRequest request, int timeoutMs) override;

private:
    struct Foreign {
        QString title;
        FoundWindow window;
    };
    struct Own;
    std::vector<Foreign> foreign_;
    std::shared_ptr<std::vector<Own*>> own_;
    int nextAddress_ = 1;
};

}  // namespace platform::testing
