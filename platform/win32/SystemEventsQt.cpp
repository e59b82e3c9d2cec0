#include "platform/SystemEvents.h"

#include <windows.h>

#include <QAbstractEventDispatcher>
#include <QAbstractNativeEventFilter>
#include <QWindow>

namespace platform {
namespace {

// Windows broadcasts WM_TIMECHANGE and WM_POWERBROADCAST to top-level windows, hidden ones
// included: a window of our own that is never shown receives them even when the program
// started hidden and its main window has no native handle yet.
class WindowsSystemEvents final : public SystemEvents, public QAbstractNativeEventFilter {
public:
    WindowsSystemEvents(std::function<void()> onClockSet, std::function<void()> onResumed)
        : onClockSet_(std::move(onClockSet)), onResumed_(std::move(onResumed)) {
        listener_.create();
        QAbstractEventDispatcher::instance()->installNativeEventFilter(this);
    }
    ~WindowsSystemEvents() override {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
            dispatcher->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "windows_generic_MSG") {
            return false;
        }
        const MSG* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_TIMECHANGE) {
            onClockSet_();
        } else if (msg->message == WM_POWERBROADCAST &&
                   (msg->wParam == PBT_APMRESUMEAUTOMATIC || msg->wParam == PBT_APMRESUMESUSPEND)) {
            onResumed_();
        }
        return false;
    }

private:
    std::function<void()> onClockSet_;
    std::function<void()> onResumed_;
    QWindow listener_;
};

}  // namespace

std::unique_ptr<SystemEvents> ListenToSystemEvents(std::function<void()> onClockSet,
                                                   std::function<void()> onResumed) {
    return std::make_unique<WindowsSystemEvents>(std::move(onClockSet), std::move(onResumed));
}

}  // namespace platform
