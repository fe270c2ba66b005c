#pragma once

#include "platform/testing/temp_root.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <functional>

namespace platform::testing {

// The helper programs the platform tests start.
inline QString platformHelper() {
    return testBinDir() + QStringLiteral("/platform_helper");
}
inline QString windowHelper() {
    return testBinDir() + QStringLiteral("/window_helper");
}

// Polls until the condition holds or timeoutMs has passed (a guard against a
// hang, not a speed check); events are processed while waiting when an
// application object exists.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        if (QCoreApplication::instance()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QThread::msleep(10);
    }
    return true;
}

inline QByteArray fileContent(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace platform::testing
