/*
 * Tests the streaming code page converters DecodeToUtf8 and EncodeFromUtf8, and the character
 * length helper. Each conversion call returns a StreamStep of bytes consumed, bytes written and a
 * status; Stream drives repeated calls the way a caller that keeps unread input would, so results
 * can be compared across many splits of input and output. Cases that need code page 54936 run only
 * when the system has it.
 */
#include "platform/win32/CodePageStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace platform::win32;

// The second field, set only on Gb2312, makes the encoder refuse characters that Gbk accepts, as
// the GBK-only cases below show.
const CodePageEncoding Gb2312{936, true};
const CodePageEncoding Gbk{936, false};
const CodePageEncoding Gb18030{54936, false};
const CodePageEncoding Western{1252, false};

const std::string TitleInGbk = "\xB3\xCE\xB4\xA8\xB6\xA8\xCA\xB1\xC6\xF7";  // 澄川定时器
const std::string TitleInUtf8 = "\xE6\xBE\x84\xE5\xB7\x9D\xE5\xAE\x9A\xE6\x97\xB6\xE5\x99\xA8";
const std::string GrinningFaceInGb18030 = "\x94\x39\xFC\x36";                   // U+1F600
const std::string GrinningFaceInUtf8 = "\xF0\x9F\x98\x80";
const std::string RongInUtf8 = "\xE9\x95\x95";  // 镕: in GBK (E9 46), not in GB2312

// The pointer aliases the string's storage, so it is valid only while that string is unchanged.
const auto* Bytes(const std::string& text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

// Totals over all calls of one Stream run: the joined output, the status of the last call and the
// sum of consumed bytes.
struct Streamed {
    std::string Output;
    StreamStatus LastStatus = StreamStatus::Done;
    std::size_t Consumed = 0;
};

// Feeds the input in pieces of `piece` bytes into an output of `room` bytes a call, keeping
// unread bytes for the next call, as the XML library does.
template <typename Convert>
Streamed Stream(Convert convert, const CodePageEncoding& encoding, const std::string& input,
                std::size_t piece, std::size_t room) {
    Streamed result;
    std::string pending;
    std::size_t next = 0;
    // The bound ends a run whose converter never reaches a stopping status instead of hanging the
    // test.
    for (int guard = 0; guard < 100000; ++guard) {
        // Once the whole input is fed, take is 0 and later calls work on the pending bytes alone.
        const std::size_t take = std::min(piece, input.size() - next);
        pending += input.substr(next, take);
        next += take;
        std::vector<unsigned char> out(room);
        const StreamStep step = convert(encoding, Bytes(pending), pending.size(), out.data(),
                                        out.size());
        result.Output.append(reinterpret_cast<const char*>(out.data()), step.Written);
        result.Consumed += step.Consumed;
        // Bytes the converter left unread, such as half a character, stay at the front for the
        // next call.
        pending.erase(0, step.Consumed);
        result.LastStatus = step.Status;
        // Unconvertible ends the run at once; Done ends it only after the last input byte has been
        // fed, since Done on a partial feed just means more input is wanted.
        if (step.Status == StreamStatus::Unconvertible ||
            (next == input.size() && step.Status == StreamStatus::Done)) {
            break;
        }
    }
    return result;
}

// Wine 8 has no GB18030 (code page 54936); Windows has.
bool HasGb18030() {
    return CodePageAvailable(Gb18030.CodePage);
}

TEST(CodePageStreamTest, DecodesWholeTextInAnyPiecesAndOutputRoom) {
    struct Case {
        CodePageEncoding Encoding;
        std::string Input;
        std::string Expected;
    };
    std::vector<Case> cases = {
        {Gbk, "a" + TitleInGbk + "z\xE9\x46", "a" + TitleInUtf8 + "z" + RongInUtf8},
        {Western, "\x80 5", "\xE2\x82\xAC 5"},
    };
    if (HasGb18030()) {
        cases.push_back({Gb18030, "a" + TitleInGbk + GrinningFaceInGb18030 + "z",
                         "a" + TitleInUtf8 + GrinningFaceInUtf8 + "z"});
    }
    for (const Case& c : cases) {
        // A piece of 1 splits every multi-byte character across calls; 4096 gives the whole input
        // at once.
        for (std::size_t piece : {1u, 2u, 3u, 5u, 4096u}) {
            // Rooms of 12 and 13 make output blocks end at different points relative to three-byte
            // UTF-8 characters.
            for (std::size_t room : {12u, 13u, 64u, 8192u}) {
                const Streamed decoded = Stream(DecodeToUtf8, c.Encoding, c.Input, piece, room);
                EXPECT_EQ(decoded.Output, c.Expected)
                    << "code page " << c.Encoding.CodePage << ", piece " << piece << ", room "
                    << room;
                EXPECT_EQ(decoded.LastStatus, StreamStatus::Done);
            }
        }
    }
}

TEST(CodePageStreamTest, AnUnfinishedCharacterStaysUnreadUntilTheRestArrives) {
    const std::string cut = TitleInGbk.substr(0, 3);  // one character and a lead byte
    unsigned char out[64];
    const StreamStep step = DecodeToUtf8(Gbk, Bytes(cut), cut.size(), out, sizeof out);
    EXPECT_EQ(step.Status, StreamStatus::Done);
    // Only the complete two-byte character is consumed; the lone lead byte is left for the next
    // call with status Done, not reported as an error.
    EXPECT_EQ(step.Consumed, 2u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), step.Written), TitleInUtf8.substr(0, 3));

    const std::string utf8Cut = "ab" + TitleInUtf8.substr(0, 2);
    const StreamStep encoded = EncodeFromUtf8(Gbk, Bytes(utf8Cut), utf8Cut.size(), out,
                                              sizeof out);
    EXPECT_EQ(encoded.Status, StreamStatus::Done);
    // Only "ab" is consumed: two bytes of a three-byte UTF-8 character are held back the same way.
    EXPECT_EQ(encoded.Consumed, 2u);
}

TEST(CodePageStreamTest, DecodingStopsAtABadSequenceAfterConvertingWhatPrecedesIt) {
    // 0x81 leads a two-byte character; a blank cannot follow it.
    const std::string input = TitleInGbk.substr(0, 4) + "\x81\x20" + TitleInGbk;
    unsigned char out[64];
    const StreamStep step = DecodeToUtf8(Gbk, Bytes(input), input.size(), out, sizeof out);
    EXPECT_EQ(step.Status, StreamStatus::Unconvertible);
    // The first four bytes are two whole characters and are consumed; their six UTF-8 bytes are
    // written before the status reports the bad pair.
    EXPECT_EQ(step.Consumed, 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), step.Written), TitleInUtf8.substr(0, 6));
}

TEST(CodePageStreamTest, EncodesWhatEachEncodingHoldsAndStopsBeforeTheRest) {
    struct Case {
        const char* Name;
        CodePageEncoding Encoding;
        std::string Input;
        std::string Expected;   // the bytes written before the stop (or all)
        StreamStatus Status;
    };
    // Expected holds what is written before the stop: for the emoji in GBK the whole title is
    // written and only the emoji is refused.
    std::vector<Case> cases = {
        {"title in GB2312", Gb2312, "x" + TitleInUtf8, "x" + TitleInGbk, StreamStatus::Done},
        {"GBK-only character in GB2312", Gb2312, "a" + RongInUtf8 + "b", "a",
         StreamStatus::Unconvertible},
        {"GBK-only character in GBK", Gbk, "a" + RongInUtf8 + "b", "a\xE9\x46" "b",
         StreamStatus::Done},
        {"emoji in GBK", Gbk, TitleInUtf8 + GrinningFaceInUtf8, TitleInGbk,
         StreamStatus::Unconvertible},
        {"euro sign in Western", Western, "\xE2\x82\xAC" "5", "\x80" "5", StreamStatus::Done},
        {"Chinese in Western", Western, "a" + TitleInUtf8, "a", StreamStatus::Unconvertible},
        // No best fit: a full-width letter is not written as the plain one.
        {"full-width A in Western", Western, "\xEF\xBC\xA1", "", StreamStatus::Unconvertible},
    };
    if (HasGb18030()) {
        cases.push_back({"emoji in GB18030", Gb18030, GrinningFaceInUtf8, GrinningFaceInGb18030,
                         StreamStatus::Done});
    }
    for (const Case& c : cases) {
        const Streamed encoded = Stream(EncodeFromUtf8, c.Encoding, c.Input, 4096, 4096);
        EXPECT_EQ(encoded.Output, c.Expected) << c.Name;
        EXPECT_EQ(encoded.LastStatus, c.Status) << c.Name;
    }
}

TEST(CodePageStreamTest, AStopPastTheFirstBlockIsExact) {
    std::string input;
    while (input.size() < 10000) {
        input += TitleInUtf8;
    }
    const std::size_t before = input.size();
    input += RongInUtf8 + "tail";
    for (std::size_t room : {7u, 100u, 1u << 16}) {
        // A piece of 65536 feeds all 10012 bytes in one call, while a room of 7 forces many
        // output-limited calls before the stop.
        const Streamed encoded = Stream(EncodeFromUtf8, Gb2312, input, 1u << 16, room);
        EXPECT_EQ(encoded.LastStatus, StreamStatus::Unconvertible) << room;
        EXPECT_EQ(encoded.Consumed, before) << room;
        // The input holds 667 copies of the 15-byte title, 10005 bytes, all consumed; each
        // three-byte character becomes two bytes, giving 10005 / 3 * 2 = 6670.
        EXPECT_EQ(encoded.Output.size(), before / 3 * 2) << room;
    }
}

TEST(CodePageStreamTest, CharacterLengthsOfTheDoubleAndFourByteCodePages) {
    EXPECT_EQ(CodePageCharLength(936, Bytes("a"), 1), 1u);
    // A lead byte alone is an incomplete character, so the length is 0.
    EXPECT_EQ(CodePageCharLength(936, Bytes(TitleInGbk), 1), 0u);
    EXPECT_EQ(CodePageCharLength(936, Bytes(TitleInGbk), 2), 2u);
    EXPECT_EQ(CodePageCharLength(54936, Bytes(GrinningFaceInGb18030), 2), 0u);
    EXPECT_EQ(CodePageCharLength(54936, Bytes(GrinningFaceInGb18030), 4), 4u);
    // In 54936 the first title character still takes two bytes.
    EXPECT_EQ(CodePageCharLength(54936, Bytes(TitleInGbk), 10), 2u);
    EXPECT_EQ(CodePageCharLength(1252, Bytes("\x80"), 1), 1u);
}

}  // namespace
