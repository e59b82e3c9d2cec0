#pragma once

// What the system tells a running program about time: the wall clock was set, and the
// computer woke from sleep. Both mean that timers planned on the old clock are off.
// Linux: a timerfd that is cancelled when the clock is set, and logind's PrepareForSleep
// signal on the system bus. Windows: WM_TIMECHANGE and WM_POWERBROADCAST.

#include <functional>
#include <memory>

namespace platform {

class SystemEvents {
public:
    virtual ~SystemEvents() = default;
};

// Starts listening; `onClockSet` and `onResumed` run on the calling (GUI) thread. Listening
// ends when the returned object is destroyed. Where the system offers no such news, the
// object listens to nothing.
std::unique_ptr<SystemEvents> ListenToSystemEvents(std::function<void()> onClockSet,
                                                   std::function<void()> onResumed);

}  // namespace platform
