// A stand-in COM server: its two entry points only count their calls, which the test reads
// through the counters below while it holds the library loaded itself.

#include <cstdint>

namespace {
int registerCalls = 0;
int unregisterCalls = 0;
}  // namespace

extern "C" {

std::int32_t DllRegisterServer() {
    ++registerCalls;
    return 0;
}

std::int32_t DllUnregisterServer() {
    ++unregisterCalls;
    return 0;
}

int RegisterCalls() {
    return registerCalls;
}

int UnregisterCalls() {
    return unregisterCalls;
}
}
