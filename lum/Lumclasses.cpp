#include "lum/Lumclasses.h"

#include <QThread>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <climits>

namespace lum {

TTickClock TTickClock::System() {
    return {
        [] {
            // Truncated on purpose: the tick count of the system wraps at 32 bits.
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            return static_cast<std::uint32_t>(
                std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
        },
        [](unsigned int milliseconds) { QThread::msleep(milliseconds); },
    };
}

TDelayShowForm::TDelayShowForm(QWidget* Form, TTickClock Clock)
    : FClock(std::move(Clock)), FStartTick(FClock.GetTickCount()), FForm(Form) {}

TDelayShowForm::~TDelayShowForm() = default;

void TDelayShowForm::Show() {
    if (FForm) {
        FForm->show();
        FForm->repaint();
    }
    FStartTick = FClock.GetTickCount();
}

void TDelayShowForm::Free(unsigned long Milliseconds) {
    constexpr unsigned int PollMs = 10;
    // The tick count has 32 bits, so no longer wait can be measured.
    const std::uint32_t wait =
        static_cast<std::uint32_t>(std::min<unsigned long>(Milliseconds, UINT32_MAX));
    while (wait > static_cast<std::uint32_t>(FClock.GetTickCount() - FStartTick)) {
        FClock.Sleep(PollMs);
    }
    FForm.reset();
}

}  // namespace lum
