/*
 * Streams text between UTF-8 and a Windows code page in bounded steps, going through UTF-16 with
 * MultiByteToWideChar and WideCharToMultiByte. Each call converts blocks of up to BlockBytes input
 * bytes, which WholeCharacters cuts on character boundaries. When a block fails, the code retries
 * it one character at a time, so that everything before the first bad or oversized character is
 * still written. StreamStep reports how far the call got and why it stopped. The caller calls
 * again with the remaining input; an unfinished character at the end is left unconsumed for the
 * next call.
 */
#include "platform/win32/CodePageStream.h"

#include <windows.h>

#include <algorithm>
#include <string>

namespace platform::win32 {

namespace {

constexpr unsigned int Gb18030CodePage = 54936;
// Characters are converted in blocks of at most this many input bytes; a block that does
// not convert whole is taken apart character by character to find where it stops.
constexpr std::size_t BlockBytes = 4096;
// One input byte or character of a code page gives at most three bytes of UTF-8 (a
// GB18030 four-byte sequence at most four).
constexpr std::size_t MaxUtf8PerCodePageByte = 3;

// The length comes from the lead byte alone; continuation bytes are checked later by the
// conversion. For example, lead 0xE4 gives 3, but with only 2 bytes left the result is 0
// (unfinished). A stray continuation byte (0x80-0xBF) counts as 2.
std::size_t Utf8CharLength(const unsigned char* in, std::size_t inLength) {
    const unsigned char lead = in[0];
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return length <= inLength ? length : 0;
}

// Up to `limit` bytes of `in` that end on a character boundary.
template <typename CharLength>
std::size_t WholeCharacters(const unsigned char* in, std::size_t inLength, std::size_t limit,
                            CharLength charLength) {
    std::size_t length = 0;
    while (length < inLength) {
        const std::size_t next = charLength(in + length, inLength - length);
        // Stops at an unfinished character or at one that would pass limit. With limit 4 and two
        // 3-byte characters, the result is 3.
        if (next == 0 || length + next > limit) {
            break;
        }
        length += next;
    }
    return length;
}

bool ToWide(unsigned int codePage, const unsigned char* in, std::size_t length,
            std::wstring& wide) {
    // Each input byte gives at most one UTF-16 unit (a four-byte sequence at most two), so length
    // units are enough.
    wide.resize(length);
    // MB_ERR_INVALID_CHARS makes an invalid sequence fail the whole call instead of becoming a
    // replacement character; that failure is what starts the per-character fallback.
    const int count = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS,
                                            reinterpret_cast<const char*>(in),
                                            static_cast<int>(length), wide.data(),
                                            static_cast<int>(wide.size()));
    wide.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    return count > 0;
}

std::size_t WideToUtf8(const std::wstring& wide, unsigned char* out, std::size_t outLength) {
    return static_cast<std::size_t>(::WideCharToMultiByte(
        CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), reinterpret_cast<char*>(out),
        static_cast<int>(outLength), nullptr, nullptr));
}

// UTF-16 to the code page; false when a character has no exact counterpart there.
bool WideToCodePage(const CodePageEncoding& encoding, const std::wstring& wide,
                    std::string& bytes) {
    // With exactOnly, WC_NO_BEST_FIT_CHARS and usedDefault reject lookalike and default
    // substitutes. GB18030 is called with no flags and no usedDefault pointer.
    const bool exactOnly = encoding.CodePage != Gb18030CodePage;  // GB18030 holds everything
    // Four bytes per UTF-16 unit bounds the output of any code page.
    bytes.resize(wide.size() * 4);
    BOOL usedDefault = FALSE;
    const int count = ::WideCharToMultiByte(
        encoding.CodePage, exactOnly ? WC_NO_BEST_FIT_CHARS : 0, wide.data(),
        static_cast<int>(wide.size()), bytes.data(), static_cast<int>(bytes.size()), nullptr,
        exactOnly ? &usedDefault : nullptr);
    if (count <= 0 || usedDefault) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(count));
    // Every byte of 0x80 or above must begin a pair with both bytes in 0xA1-0xFE. For example, a
    // GBK-only pair 0x81 0x40 fails, while ASCII bytes are skipped.
    if (encoding.Gb2312Only) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte < 0x80) {
                continue;
            }
            const auto trail = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
            if (byte < 0xA1 || byte > 0xFE || trail < 0xA1 || trail > 0xFE) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

}  // namespace

bool CodePageAvailable(unsigned int codePage) {
    return ::IsValidCodePage(codePage) != 0;
}

std::size_t CodePageCharLength(unsigned int codePage, const unsigned char* in,
                               std::size_t inLength) {
    if (inLength == 0) {
        return 0;
    }
    const unsigned char lead = in[0];
    std::size_t length = 1;
    if (codePage == Gb18030CodePage) {
        if (lead >= 0x81 && lead <= 0xFE) {
            // In GB18030, a lead byte 0x81-0xFE followed by a digit byte 0x30-0x39 starts a
            // four-byte sequence. A lone lead byte counts as 2, so it is reported as unfinished
            // (0).
            length = inLength < 2 ? 2 : (in[1] >= 0x30 && in[1] <= 0x39) ? 4 : 2;
        }
    } else if (::IsDBCSLeadByteEx(codePage, lead)) {
        length = 2;
    }
    return length <= inLength ? length : 0;
}

StreamStep DecodeToUtf8(const CodePageEncoding& encoding, const unsigned char* in,
                        std::size_t inLength, unsigned char* out, std::size_t outLength) {
    const auto charLength = [&](const unsigned char* at, std::size_t left) {
        return CodePageCharLength(encoding.CodePage, at, left);
    };
    StreamStep step;
    std::wstring wide;
    while (step.Consumed < inLength) {
        // Dividing by 3 keeps a block's UTF-8 from overflowing the output: with 100 bytes free, a
        // block holds at most 33 input bytes.
        const std::size_t room = (outLength - step.Written) / MaxUtf8PerCodePageByte;
        const std::size_t block = WholeCharacters(in + step.Consumed, inLength - step.Consumed,
                                                  std::min(room, BlockBytes), charLength);
        // Nothing fits. If the next character is unfinished, the step is Done and waits for more
        // input. Otherwise it is complete but larger than the room, for example a 2-byte character
        // with room 1, which gives OutputFull.
        if (block == 0) {
            const bool unfinished = charLength(in + step.Consumed, inLength - step.Consumed) == 0;
            step.Status = unfinished ? StreamStatus::Done : StreamStatus::OutputFull;
            return step;
        }
        if (!ToWide(encoding.CodePage, in + step.Consumed, block, wide)) {
            // Convert the good characters before the first bad one, then stop there.
            for (;;) {
                const unsigned char* at = in + step.Consumed;
                const std::size_t next = charLength(at, inLength - step.Consumed);
                if (next == 0 || !ToWide(encoding.CodePage, at, next, wide)) {
                    break;
                }
                step.Written += WideToUtf8(wide, out + step.Written, outLength - step.Written);
                step.Consumed += next;
            }
            step.Status = StreamStatus::Unconvertible;
            return step;
        }
        step.Written += WideToUtf8(wide, out + step.Written, outLength - step.Written);
        step.Consumed += block;
    }
    return step;
}

StreamStep EncodeFromUtf8(const CodePageEncoding& encoding, const unsigned char* in,
                          std::size_t inLength, unsigned char* out, std::size_t outLength) {
    StreamStep step;
    std::wstring wide;
    std::string bytes;
    // Converts one character; false when it has no form in the code page.
    const auto encodeOne = [&](std::size_t length) {
        return ToWide(CP_UTF8, in + step.Consumed, length, wide) &&
               WideToCodePage(encoding, wide, bytes);
    };
    // Unlike decoding, blocks are not sized to the output; the size of each converted piece is
    // checked before it is copied.
    while (step.Consumed < inLength) {
        const std::size_t block =
            WholeCharacters(in + step.Consumed, inLength - step.Consumed, BlockBytes,
                            Utf8CharLength);
        if (block == 0) {
            // Status stays Done with Consumed short of inLength; the caller keeps the remaining
            // bytes.
            return step;  // an unfinished character waits for the rest
        }
        // The fast path copies the whole block only when it converts exactly and fits; any other
        // outcome falls through to the per-character loop.
        if (ToWide(CP_UTF8, in + step.Consumed, block, wide) &&
            WideToCodePage(encoding, wide, bytes) && bytes.size() <= outLength - step.Written) {
            std::copy(bytes.begin(), bytes.end(), out + step.Written);
            step.Written += bytes.size();
            step.Consumed += block;
            continue;
        }
        // Character by character up to the first that does not convert or does not fit.
        const std::size_t end = step.Consumed + block;
        // Invalid UTF-8 or a character the code page lacks ends the step with Unconvertible; a
        // character that does not fit ends it with OutputFull. Both leave Consumed at that
        // character.
        while (step.Consumed < end) {
            const std::size_t length = Utf8CharLength(in + step.Consumed, end - step.Consumed);
            if (length == 0 || !encodeOne(length)) {
                step.Status = StreamStatus::Unconvertible;
                return step;
            }
            if (bytes.size() > outLength - step.Written) {
                step.Status = StreamStatus::OutputFull;
                return step;
            }
            std::copy(bytes.begin(), bytes.end(), out + step.Written);
            step.Written += bytes.size();
            step.Consumed += length;
        }
    }
    return step;
}

}  // namespace platform::win32
