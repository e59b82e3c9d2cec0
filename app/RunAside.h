#pragma once

// Slow file work of the window's commands, done without holding up the checker.

#include <functional>

// Runs `work` on a thread of its own and returns when it is done, raising any exception it
// raised. Meanwhile the event loop goes on, so the checker's passes, the hand-over socket and
// painting are not held up, while the user's input waits until the work is done (the wait
// cursor shows). `work` must not touch widgets.
void RunAside(const std::function<void()>& work);
