#include "platform/testing/fake_window_directory.h"

#include <algorithm>

namespace platform::testing {

struct FakeWindowDirectory::Own final : PublishedWindow {
    Own(std::shared_ptr<std::vector<Own*>> list, QWidget* w, QString a)
        : list(std::move(list)), window(w), address(std::move(a)) {
        this->list->push_back(this);
    }
    ~Own() override { std::erase(*list, this); }
    QString title() const override { return window ? window->windowTitle() : QString(); }

    std::shared_ptr<std::vector<Own*>> list;
    QPointer<QWidget> window;
    QString address;
};

FakeWindowDirectory::FakeWindowDirectory() : own_(std::make_shared<std::vector<Own*>>()) {}

FakeWindowDirectory::~FakeWindowDirectory() = default;

FoundWindow FakeWindowDirectory::addWindow(const QString& title, qint64 pid) {
    FoundWindow w{QStringLiteral("fake:%1").arg(nextAddress_++), pid};
    foreign_.push_back({title, w});
    return w;
}

void FakeWindowDirectory::removeWindow(const FoundWindow& window) {
    std::erase_if(foreign_, [&](const Foreign& f) { return f.window == window; });
}

std::unique_ptr<PublishedWindow> FakeWindowDirectory::publish(QWidget* window) {
    return std::make_unique<Own>(own_, window, QStringLiteral("fake:%1").arg(nextAddress_++));
}

std::optional<FoundWindow> FakeWindowDirectory::find(const QString& title) {
    searches.push_back(title);
    if (title.isEmpty()) {
        return std::nullopt;
    }
    for (const Foreign& f : foreign_) {
        if (f.title == title) {
            return f.window;
        }
    }
    for (const Own* o : *own_) {
        if (o->title() == title) {
            return FoundWindow{o->address, ownPid};
        }
    }
    return std::nullopt;
}

std::optional<FoundWindow> FakeWindowDirectory::findByPid(qint64 pid) {
    for (const Foreign& f : foreign_) {
        if (f.window.pid == pid && !f.title.isEmpty()) {
            return f.window;
        }
    }
    if (pid == ownPid) {
        for (const Own* o : *own_) {
            if (!o->title().isEmpty()) {
                return FoundWindow{o->address, ownPid};
            }
        }
    }
    return std::nullopt;
}

bool FakeWindowDirectory::sendRequest(const FoundWindow& window, WindowRequest request,
                                      int timeoutMs) {
    sent.push_back({window, request, timeoutMs});
    if (onSend) {
        onSend(sent.back());
    }
    return answers;
}

}  // namespace platform::testing
