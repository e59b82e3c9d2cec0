/*
 * Turns two system events into callbacks on Linux: a change of the real-time clock and a resume
 * from sleep. ClockSetWatch reads a cancel-on-set timerfd through a QSocketNotifier on the Qt
 * event loop, and SleepWatch receives logind's PrepareForSleep signal from the system bus.
 * LinuxSystemEvents owns one of each for its whole lifetime, and ListenToSystemEvents hands it out
 * as a SystemEvents. A watch that cannot be set up logs a message and stays silent, while the
 * other one keeps working.
 */
#include "platform/SystemEvents.h"

#include <QDBusConnection>
#include <QSocketNotifier>
#include <QtDebug>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace platform {
namespace {

// A timerfd armed at the end of time with TFD_TIMER_CANCEL_ON_SET: it never expires, but
// every change of the real-time clock cancels it, which wakes its reader with ECANCELED.
class ClockSetWatch final {
public:
    explicit ClockSetWatch(std::function<void()> onClockSet) : onClockSet_(std::move(onClockSet)) {
        fd_ = ::timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (fd_ < 0 || !Arm()) {
            qWarning("clock changes cannot be watched: timerfd unavailable");
            return;
        }
        // The notifier exists only when the timer was created and armed, so after a failed setup
        // notifier_ stays null and nothing ever calls Drain.
        notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
        // The notifier is the connection's context object, so the connection ends with it; the
        // destructor resets it before closing the descriptor, and Drain never reads a closed fd_.
        QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                         [this] { Drain(); });
    }
    ~ClockSetWatch() {
        notifier_.reset();
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    ClockSetWatch(const ClockSetWatch&) = delete;
    ClockSetWatch& operator=(const ClockSetWatch&) = delete;

private:
    bool Arm() {
        itimerspec never{};
        // Half the largest time_t gives an absolute deadline so far ahead that the timer does not
        // expire in practice; only a clock change wakes it.
        never.it_value.tv_sec = std::numeric_limits<time_t>::max() / 2;
        return ::timerfd_settime(fd_, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &never,
                                 nullptr) == 0;
    }
    void Drain() {
        std::uint64_t expirations = 0;
        const ssize_t read = ::read(fd_, &expirations, sizeof expirations);
        // The descriptor is non-blocking, so a wakeup without a clock change returns data or fails
        // with EAGAIN; only ECANCELED counts as a clock change.
        const bool clockSet = read < 0 && errno == ECANCELED;
        Arm();  // a cancelled timer stays cancelled until it is armed again
        if (clockSet) {
            onClockSet_();
        }
    }

    std::function<void()> onClockSet_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace

// Receives logind's signal; a QObject because the D-Bus binding delivers to slots.
class SleepWatch final : public QObject {
    Q_OBJECT

public:
    explicit SleepWatch(std::function<void()> onResumed) : onResumed_(std::move(onResumed)) {
        QDBusConnection bus = QDBusConnection::systemBus();
        // The signal is delivered to the slot named by the SLOT string. Without a system bus or
        // logind, this watch simply never calls back.
        if (!bus.isConnected() ||
            !bus.connect(QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"),
                         QStringLiteral("PrepareForSleep"), this, SLOT(PrepareForSleep(bool)))) {
            qInfo("resume from sleep cannot be watched: no logind on the system bus");
        }
    }

private Q_SLOTS:
    void PrepareForSleep(bool goingToSleep) {
        // logind sends PrepareForSleep(true) before suspending and PrepareForSleep(false) after
        // waking; only the second one calls back.
        if (!goingToSleep) {
            onResumed_();
        }
    }

private:
    std::function<void()> onResumed_;
};

namespace {

class LinuxSystemEvents final : public SystemEvents {
public:
    LinuxSystemEvents(std::function<void()> onClockSet, std::function<void()> onResumed)
        : clock_(std::move(onClockSet)), sleep_(std::move(onResumed)) {}

private:
    // Constructed in declaration order, clock watch first; each one logs its own failure and
    // neither throws.
    ClockSetWatch clock_;
    SleepWatch sleep_;
};

}  // namespace

std::unique_ptr<SystemEvents> ListenToSystemEvents(std::function<void()> onClockSet,
                                                   std::function<void()> onResumed) {
    return std::make_unique<LinuxSystemEvents>(std::move(onClockSet), std::move(onResumed));
}

}  // namespace platform

#include "SystemEvents.moc"
