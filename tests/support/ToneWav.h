#pragma once

// A WAV file of a pure tone, for the tests that play sound: plain C++, so that the Windows
// backend's tests use it too.

#include <cmath>
#include <cstdint>
#include <string>

namespace testsupport {

// The bytes of a mono 16-bit WAV file at 8 kHz holding `seconds` of a 440 Hz tone.
inline std::string ToneWav(double seconds) {
    constexpr std::uint32_t rate = 8000;
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::string bytes;
    const auto put = [&bytes](std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i) {
            bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    };
    bytes += "RIFF";
    put(36 + samples * 2, 4);
    bytes += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    bytes += "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double value = 8000 * std::sin(2 * 3.14159265358979 * 440 * i / rate);
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2);
    }
    return bytes;
}

}  // namespace testsupport
