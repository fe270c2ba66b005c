#include "gif/timer_ex.h"

#include "platform/errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace gif {

namespace detail {

// What the worker thread and its timer share. The worker reads the settings
// and the owner only under the mutex, and only while not terminated.
struct TimerThreadLink {
    std::mutex m;
    std::condition_variable cv;
    bool terminated = false;
    bool suspended = true;
    bool started = false;
    bool inHandler = false;  // a thread-safe tick runs on the worker
    bool tickDone = true;    // a tick handed to the user-interface thread has run
    quint32 intervalMs = 1000;
    bool threadSafe = false;
    TTimerEx* owner = nullptr;
};

}  // namespace detail

namespace {

QThread::Priority toQt(TThreadPriority p) {
    switch (p) {
        case TThreadPriority::tpIdle:
            return QThread::IdlePriority;
        case TThreadPriority::tpLowest:
            return QThread::LowestPriority;
        case TThreadPriority::tpLower:
            return QThread::LowPriority;
        case TThreadPriority::tpNormal:
            return QThread::NormalPriority;
        case TThreadPriority::tpHigher:
            return QThread::HighPriority;
        case TThreadPriority::tpHighest:
            return QThread::HighestPriority;
        case TThreadPriority::tpTimeCritical:
            return QThread::TimeCriticalPriority;
    }
    return QThread::NormalPriority;
}

const QEvent::Type kTickEvent = QEvent::Type(QEvent::registerEventType());

// A tick handed from the worker to the user-interface thread.
class TickEvent : public QEvent {
public:
    explicit TickEvent(std::shared_ptr<detail::TimerThreadLink> link)
        : QEvent(kTickEvent), link(std::move(link)) {}
    std::shared_ptr<detail::TimerThreadLink> link;
};

}  // namespace

platform::Clock& systemClock() {
    static platform::SystemClock clock;
    return clock;
}

// The worker thread: sleeps for the interval, then ticks, until its timer
// asks it to end. A thread whose timer let it go is freed once it has ended.
class TTimerThread : public QThread {
public:
    explicit TTimerThread(std::shared_ptr<detail::TimerThreadLink> link) : link_(std::move(link)) {}

    static void retire(TTimerThread* t);

protected:
    void run() override {
        detail::TimerThreadLink& l = *link_;
        std::unique_lock lk(l.m);
        for (;;) {
            l.cv.wait(lk, [&] { return l.terminated || !l.suspended; });
            if (l.terminated) {
                break;
            }
            // Sleep; only a request to end cuts it short.
            const auto interval = std::chrono::milliseconds(l.intervalMs);
            l.cv.wait_for(lk, interval, [&] { return l.terminated; });
            // A suspension during the sleep holds the tick until resumed.
            l.cv.wait(lk, [&] { return l.terminated || !l.suspended; });
            if (l.terminated) {
                break;
            }
            if (l.threadSafe) {
                TTimerEx* owner = l.owner;
                l.inHandler = true;
                lk.unlock();
                try {
                    owner->Timer();
                } catch (const std::exception& e) {
                    qWarning("Timer handler failed: %s", e.what());
                } catch (...) {
                    qWarning("Timer handler failed");
                }
                lk.lock();
                l.inHandler = false;
                l.cv.notify_all();
            } else {
                l.tickDone = false;
                QCoreApplication::postEvent(l.owner, new TickEvent(link_));
                l.cv.wait(lk, [&] { return l.terminated || l.tickDone; });
            }
        }
    }

private:
    std::shared_ptr<detail::TimerThreadLink> link_;
};

namespace {

// Worker threads let go by their timers, freed once they have ended.
class Reaper {
public:
    static Reaper& instance() {
        static Reaper r;
        return r;
    }
    void add(TTimerThread* t) {
        std::lock_guard g(m_);
        reapLocked();
        threads_.push_back(t);
        if (!registered_ && QCoreApplication::instance()) {
            registered_ = true;
            qAddPostRoutine(&Reaper::atExit);
        }
    }

private:
    void reapLocked() {
        auto done = std::partition(threads_.begin(), threads_.end(),
                                   [](TTimerThread* t) { return !t->isFinished(); });
        for (auto it = done; it != threads_.end(); ++it) {
            (*it)->wait();
            delete *it;
        }
        threads_.erase(done, threads_.end());
    }
    // At application exit every ended thread is freed; a thread still inside a
    // thread-safe handler gets a moment to leave it.
    static void atExit() {
        Reaper& r = instance();
        std::lock_guard g(r.m_);
        for (TTimerThread* t : r.threads_) {
            if (t->wait(2000)) {
                delete t;
            }
        }
        r.threads_.clear();
        r.registered_ = false;
    }

    std::mutex m_;
    std::vector<TTimerThread*> threads_;
    bool registered_ = false;
};

}  // namespace

void TTimerThread::retire(TTimerThread* t) {
    Reaper::instance().add(t);
}

TTimerEx::TTimerEx(QObject* owner, platform::Clock* clock)
    : QObject(owner), clock_(clock ? clock : &systemClock()) {
    UpdateTimer();
}

TTimerEx::~TTimerEx() {
    // Hold the worker (a thread-safe tick that runs ends first), then let it
    // go: it calls no handler after that.
    pauseWorker();
    endWorker();
    windowTimer_.reset();
}

void TTimerEx::setEnabled(bool enabled) {
    if (enabled == enabled_) {
        return;
    }
    pauseWorker();
    enabled_ = enabled;
    UpdateTimer();
}

void TTimerEx::setInterval(quint32 intervalMs) {
    if (intervalMs == interval_) {
        return;
    }
    pauseWorker();
    interval_ = intervalMs;
    UpdateTimer();
}

void TTimerEx::setThreaded(bool threaded) {
    if (threaded == threaded_) {
        return;
    }
    pauseWorker();
    threaded_ = threaded;
    UpdateTimer();
}

void TTimerEx::setThreadPriority(TThreadPriority priority) {
    if (priority == priority_) {
        return;
    }
    pauseWorker();
    priority_ = priority;
    if (threaded_) {
        UpdateTimer();
    }
}

void TTimerEx::setThreadSafe(bool threadSafe) {
    threadSafe_ = threadSafe;
    if (link_) {
        std::lock_guard g(link_->m);
        link_->threadSafe = threadSafe_;
    }
}

void TTimerEx::setOnTimer(TNotifyEvent handler) {
    pauseWorker();
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimerEx::Timer() {
    if (enabled_ && onTimer_) {
        // A copy: the handler may replace itself or destroy this timer.
        TNotifyEvent handler = onTimer_;
        handler(this);
    }
}

bool TTimerEx::isRunning() const {
    if (windowTimer_) {
        return windowTimer_->isActive();
    }
    if (link_) {
        std::lock_guard g(link_->m);
        return link_->started && !link_->suspended && !link_->terminated;
    }
    return false;
}

// Holds the worker between ticks while the state changes; waits for a
// thread-safe tick that is running to end (unless called from it).
void TTimerEx::pauseWorker() {
    if (!link_) {
        return;
    }
    std::unique_lock lk(link_->m);
    link_->suspended = true;
    if (QThread::currentThread() != thread_) {
        link_->cv.wait(lk, [&] { return !link_->inHandler; });
    }
}

// Asks the worker to end and lets it go; it frees itself once ended.
void TTimerEx::endWorker() {
    if (!thread_) {
        return;
    }
    bool started;
    {
        std::lock_guard g(link_->m);
        link_->terminated = true;
        link_->owner = nullptr;
        started = link_->started;
        link_->cv.notify_all();
    }
    if (started) {
        TTimerThread::retire(thread_);
    } else {
        delete thread_;
    }
    thread_ = nullptr;
    link_.reset();
}

void TTimerEx::UpdateTimer() {
    // Hold what runs.
    pauseWorker();
    if (windowTimer_) {
        windowTimer_->stop();
    }
    // The mechanism of the mode.
    if (threaded_) {
        windowTimer_.reset();
        if (!thread_) {
            link_ = std::make_shared<detail::TimerThreadLink>();
            link_->owner = this;
            thread_ = new TTimerThread(link_);
        }
        std::lock_guard g(link_->m);
        link_->intervalMs = interval_;
        link_->threadSafe = threadSafe_;
    } else {
        endWorker();
        if (!windowTimer_) {
            windowTimer_ = clock_->createTimer(nullptr);
            connect(windowTimer_.get(), &platform::Timer::timeout, this, [this] { Timer(); });
        }
    }
    // Start when there is something to tick.
    if (interval_ == 0 || !enabled_ || !onTimer_) {
        return;
    }
    if (threaded_) {
        bool start = false;
        {
            std::lock_guard g(link_->m);
            link_->suspended = false;
            start = !link_->started;
            link_->started = true;
            link_->cv.notify_all();
        }
        if (start) {
            thread_->start(toQt(priority_));  // the new thread runs at that priority
        } else {
            thread_->setPriority(toQt(priority_));
        }
    } else {
        windowTimer_->start(int(std::min<quint32>(interval_, INT_MAX)));
        if (!windowTimer_->isActive()) {
            throw platform::Error(QStringLiteral("No More Timers Available"));
        }
    }
}

bool TTimerEx::event(QEvent* e) {
    if (e->type() != kTickEvent) {
        return QObject::event(e);
    }
    // Whatever the handler does, even destroying this timer, the worker
    // learns that the tick has run.
    struct Done {
        std::shared_ptr<detail::TimerThreadLink> link;
        ~Done() {
            std::lock_guard g(link->m);
            link->tickDone = true;
            link->cv.notify_all();
        }
    } done{static_cast<TickEvent*>(e)->link};
    bool current;
    {
        std::lock_guard g(done.link->m);
        current = !done.link->terminated && done.link == link_;
    }
    if (current) {
        Timer();  // may destroy this timer
    }
    return true;
}

}  // namespace gif
