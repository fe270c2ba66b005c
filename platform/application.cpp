#include "platform/application.h"

#include "platform/errors.h"
#include "platform/prompter.h"

#include <cstdio>
#include <exception>

namespace platform {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Error& e) {
        reportFailure(e.message());
    } catch (const std::exception& e) {
        reportFailure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportFailure(QStringLiteral("Unknown failure."));
    }
    return false;
}

void Application::reportFailure(const QString& text) {
    // A failure inside the error box's own event loop is only printed, so a
    // broken handler that keeps throwing cannot open a stack of boxes.
    if (!prompter_ || reporting_) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return;
    }
    reporting_ = true;
    try {
        prompter_->errorBox(text);
    } catch (...) {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    reporting_ = false;
}

}  // namespace platform
