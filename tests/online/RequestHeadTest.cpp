/*
 * Tests site::CheckRequestHead, which reads an HTTP request head up to its empty line and returns
 * a HeadCheck holding the method, target, version and Content-Length, or an error Status and a
 * Fault text. Head and Field assemble requests so that each case shows only its field lines. The
 * refused cases are heads that two parsers could split or size differently, grouped by what is at
 * stake: where the request ends, where a field ends, whose request it is, and the request line.
 * Each refusal is checked by its status and by a fragment of its fault.
 */
#include <gtest/gtest.h>

#include <string>

#include "site/RequestHead.h"

using site::CheckRequestHead;
using site::HeadCheck;

namespace {

// A GET of "/" with these field lines (each without its CRLF).
std::string Head(const std::string& fields) {
    // The final CRLF after the fields is the empty line ending the head: Head("") is "GET /
    // HTTP/1.1\r\n\r\n".
    return "GET / HTTP/1.1\r\n" + fields + "\r\n";
}

// Adds the CRLF, so a case can write a field without one, or end it with a bare LF, by not using
// this.
std::string Field(const std::string& line) {
    return line + "\r\n";
}

TEST(RequestHead, TakesPlainHttpAndItsNearMisses) {
    struct Case {
        const char* Name;
        std::string Head;
        std::uint64_t ContentLength;
    };
    // Near misses that a loose reader might refuse: names merely ending in Host or containing
    // Transfer-Encoding, blanks and tabs trimmed around a length, an empty value, UTF-8 in a
    // value, every token character in a name. Eighteen nines is the longest length taken; the
    // 19-digit 10^18 is refused in the next test.
    const Case cases[] = {
        {"no fields", Head(""), 0},
        {"HTTP/1.0 without a Host", "GET /ver.php?id=a&&ver=b HTTP/1.0\r\n\r\n", 0},
        {"a length of 0", Head(Field("Host: x") + Field("Content-Length: 0")), 0},
        {"a length of 62", Head(Field("Content-Length: 62")), 62},
        {"blanks around a length", Head(Field("content-length:\t62 \t")), 62},
        {"the longest length", Head(Field("Content-Length: 999999999999999999")),
         999999999999999999u},
        {"one Host and a field ending in Host", Head(Field("Host: x") + Field("X-Host: y")), 0},
        {"a field named like Transfer-Encoding", Head(Field("X-Transfer-Encoding: chunked")), 0},
        {"Transfer-Encoding as a value", Head(Field("Connection: Transfer-Encoding")), 0},
        {"an empty value", Head(Field("X-Empty:")), 0},
        {"blanks, tabs and UTF-8 inside a value", Head(Field("X-A: a b\tcafé")), 0},
        {"every token character in a name", Head(Field("X!#$%&'*+-.^_`|~09az: v")), 0},
    };
    for (const Case& c : cases) {
        const HeadCheck check = CheckRequestHead(c.Head);
        // Status and Fault are printed, so a failing case shows why it was refused.
        EXPECT_TRUE(check.Accepted()) << c.Name << ": " << check.Status << " " << check.Fault;
        EXPECT_EQ(check.Head.ContentLength, c.ContentLength) << c.Name;
    }
    // The target keeps its percent escapes as sent, and a HEAD over HTTP/1.0 is accepted.
    const HeadCheck check = CheckRequestHead("HEAD /a%20b?x=1 HTTP/1.0\r\n\r\n");
    EXPECT_EQ(check.Head.Method, "HEAD");
    EXPECT_EQ(check.Head.Target, "/a%20b?x=1");
    EXPECT_EQ(check.Head.Version, "HTTP/1.0");
}

TEST(RequestHead, RefusesWhatTwoReadersCouldTakeDifferently) {
    struct Case {
        const char* Name;
        std::string Head;
        int Status;
        const char* Fault;  // a part of the fault, naming what is wrong
    };
    // Most faults are 400; only a well-formed version other than HTTP/1.1 or HTTP/1.0 gets 505,
    // while malformed versions such as "http/1.1" or "HTTP/1.10" are still 400. Leading zeros,
    // signs, lists, hex and empty lengths are refused because other readers could take them
    // differently.
    const Case cases[] = {
        // Where the request ends.
        {"two lengths", Head(Field("Content-Length: 0") + Field("Content-Length: 62")), 400,
         "more than one Content-Length"},
        {"two equal lengths", Head(Field("Content-Length: 62") + Field("content-length: 62")),
         400, "more than one Content-Length"},
        {"a blank before the colon", Head(Field("Content-Length : 5")), 400,
         "\"Content-Length \" holds a blank"},
        {"a tab before the colon", Head(Field("Content-Length\t: 5")), 400, "before the colon"},
        {"Transfer-Encoding", Head(Field("Transfer-Encoding: chunked")), 400,
         "Transfer-Encoding is not taken"},
        {"Transfer-Encoding in lower case", Head(Field("transfer-encoding: identity")), 400,
         "Transfer-Encoding"},
        {"Transfer-Encoding with a blank", Head(Field("Transfer-Encoding : chunked")), 400,
         "\"Transfer-Encoding \""},
        {"a leading zero", Head(Field("Content-Length: 00")), 400, "not a plain decimal: \"00\""},
        {"a leading zero before digits", Head(Field("Content-Length: 05")), 400, "\"05\""},
        {"a sign", Head(Field("Content-Length: +5")), 400, "not a plain decimal"},
        {"a negative length", Head(Field("Content-Length: -1")), 400, "not a plain decimal"},
        {"a list of lengths", Head(Field("Content-Length: 5, 5")), 400, "not a plain decimal"},
        {"a blank inside a length", Head(Field("Content-Length: 5 5")), 400, "plain decimal"},
        {"a hexadecimal length", Head(Field("Content-Length: 0x10")), 400, "plain decimal"},
        {"an empty length", Head(Field("Content-Length:")), 400, "plain decimal"},
        {"a length of 19 digits", Head(Field("Content-Length: 1000000000000000000")), 400,
         "plain decimal"},
        // Where one field ends.
        {"a folded line", Head(Field("X-A: a") + Field(" b")), 400, "folded"},
        {"a line folded with a tab", Head(Field("X-A: a") + Field("\tb")), 400, "folded"},
        {"a folded length", Head(Field("Content-Length: 0") + Field(" 62")), 400, "folded"},
        {"a field line without a colon", Head(Field("Content-Length 5")), 400, "no colon"},
        {"an empty field name", Head(Field(": v")), 400, "field name \"\""},
        {"a NUL in a name", Head(Field(std::string("X-\0A: v", 7))), 400, "before the colon"},
        {"a control character in a name", Head(Field("X-A\x01: v")), 400, "before the colon"},
        {"a NUL in a value", Head(Field(std::string("X-A: a\0b", 8))), 400,
         "value of X-A holds a control character"},
        {"a DEL in a value", Head(Field("X-A: a\x7f")), 400, "control character"},
        {"a bare CR in a value", Head(Field("X-A: a\rb")), 400, "CRLF"},
        {"a bare LF ending a field", Head("X-A: a\nX-B: b\r\n"), 400, "CRLF"},
        {"bare LFs throughout", "GET / HTTP/1.1\nHost: x\n\n", 400, "CRLF"},
        {"more after the empty line", Head("") + "X-A: a\r\n\r\n", 400, "after its empty line"},
        // Whose request it is.
        {"two hosts", Head(Field("Host: x") + Field("Host: x")), 400, "more than one Host"},
        {"two hosts in two cases", Head(Field("Host: x") + Field("host: y")), 400, "Host"},
        // The request line.
        {"two blanks after the method", "GET  / HTTP/1.1\r\n\r\n", 400, "method target version"},
        {"a blank after the version", "GET / HTTP/1.1 \r\n\r\n", 400, "method target version"},
        {"no version", "GET /\r\n\r\n", 400, "method target version"},
        {"an empty request line", "\r\n\r\n", 400, "method target version"},
        {"a method that is no token", "G(T / HTTP/1.1\r\n\r\n", 400, "method is not a token"},
        {"a control character in the target", "GET /a\x1b[0m HTTP/1.1\r\n\r\n", 400,
         "request target"},
        {"a DEL in the target", "GET /\x7f HTTP/1.1\r\n\r\n", 400, "request target"},
        {"a version in lower case", "GET / http/1.1\r\n\r\n", 400, "version"},
        {"a version of three digits", "GET / HTTP/1.10\r\n\r\n", 400, "version"},
        {"another version", "GET / HTTP/2.0\r\n\r\n", 505, "version"},
    };
    for (const Case& c : cases) {
        const HeadCheck check = CheckRequestHead(c.Head);
        EXPECT_EQ(check.Status, c.Status) << c.Name;
        // The fragment must occur somewhere in Fault; find returning npos means the fault names
        // something else.
        EXPECT_NE(check.Fault.find(c.Fault), std::string::npos) << c.Name << ": " << check.Fault;
    }
}

TEST(RequestHead, QuotesNoMoreThanAShortPartOfWhatTheClientSent) {
    // A single 10000-byte field line with no colon; the fault may quote a part of it, but stays
    // under 200 bytes.
    const HeadCheck check = CheckRequestHead(Head(Field(std::string(10000, 'x'))));
    EXPECT_EQ(check.Status, 400);
    EXPECT_LT(check.Fault.size(), 200u) << check.Fault;
}

}  // namespace
