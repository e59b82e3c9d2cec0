#pragma once

// Conversion between UTF-8 and a Windows code page in pieces, as a streaming reader or
// writer needs it: a piece may end inside a character, and the output space is bounded.
// The XML library's encoding handlers are built on it (it has no iconv on Windows).

#include <cstddef>

namespace platform::win32 {

struct CodePageEncoding {
    unsigned int CodePage = 0;
    // Write only what GB2312 (EUC-CN: both bytes 0xA1-0xFE) holds, though code page 936 is
    // the larger GBK: a file declared GB2312 must read on every system that reads GB2312.
    bool Gb2312Only = false;
};

enum class StreamStatus {
    Done,         // everything complete was converted; an unfinished character stays unread
    OutputFull,   // the output space ran out first
    Unconvertible // Consumed stops before a byte sequence or character that does not convert
};

struct StreamStep {
    std::size_t Consumed = 0;
    std::size_t Written = 0;
    StreamStatus Status = StreamStatus::Done;
};

// Text of the code page to UTF-8.
StreamStep DecodeToUtf8(const CodePageEncoding& encoding, const unsigned char* in,
                        std::size_t inLength, unsigned char* out, std::size_t outLength);

// UTF-8 to text of the code page. A character the code page cannot hold (or invalid UTF-8)
// stops the step with Unconvertible: the caller writes it some other way and goes on.
StreamStep EncodeFromUtf8(const CodePageEncoding& encoding, const unsigned char* in,
                          std::size_t inLength, unsigned char* out, std::size_t outLength);

// Whether the system converts text of the code page (Wine 8 has no GB18030, 54936).
bool CodePageAvailable(unsigned int codePage);

// The length of the first character of text of the code page, 0 when it is unfinished
// (its lead byte asks for more bytes than there are).
std::size_t CodePageCharLength(unsigned int codePage, const unsigned char* in,
                               std::size_t inLength);

}  // namespace platform::win32
