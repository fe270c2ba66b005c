// A program with one published top-level window, for the window directory
// tests.
//
//   window_helper <title> <readyFile> <closedFile> <closeDelayMs> <blockMs> [lockName]
//
// Takes the instance lock lockName when given, publishes its window under
// title and writes readyFile; then blocks its event loop for blockMs (a
// program busy with a long wait). Its close handler waits closeDelayMs, so
// a sender that goes on too early would notice, then writes closedFile; the
// program ends when the window has closed.
#include "platform/instance_lock.h"
#include "platform/window_directory.h"
#include "write_whole.h"

#include <QApplication>
#include <QCloseEvent>
#include <QThread>
#include <QWidget>

#include <memory>

namespace {

class Window final : public QWidget {
public:
    Window(QString closedFile, unsigned long closeDelayMs)
        : closedFile_(std::move(closedFile)), closeDelayMs_(closeDelayMs) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        QThread::msleep(closeDelayMs_);
        writeWhole(closedFile_, "closed");
        event->accept();
    }

private:
    QString closedFile_;
    unsigned long closeDelayMs_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 6) {
        return 1;
    }
    std::unique_ptr<platform::InstanceLock> lock;
    if (args.size() > 6) {
        lock = std::make_unique<platform::InstanceLock>(args[6]);
    }
    Window window(args[3], args[4].toULong());
    window.setWindowTitle(args[1]);
    window.show();
    platform::LocalWindowDirectory directory;
    const auto entry = directory.publish(&window);
    writeWhole(args[2], "ready");
    QThread::msleep(args[5].toULong());
    return app.exec();
}
