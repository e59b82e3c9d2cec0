// Windows: libxml2 is built here without iconv and knows only UTF-8/16, ASCII and ISO-8859-x by
// itself. Each code-page encoding is registered as a handler pair over the system's
// conversions (platform/win32/CodePageStream).

#include "platform/XmlEncodings.h"

#include <libxml/encoding.h>

#include <array>
#include <climits>
#include <mutex>

#include "platform/win32/CodePageStream.h"

namespace platform {

namespace {

using win32::CodePageEncoding;
using win32::StreamStatus;
using win32::StreamStep;

// libxml2's convention: bytes written, or -1 when the output is full, -2 when the input
// has something that does not convert (it then writes a character reference and goes on).
int ResultOf(const StreamStep& step, int* outlen, int* inlen) {
    *outlen = static_cast<int>(step.Written);
    *inlen = static_cast<int>(step.Consumed);
    switch (step.Status) {
        case StreamStatus::Done:
            return *outlen;
        case StreamStatus::OutputFull:
            return -1;
        case StreamStatus::Unconvertible:
            return -2;
    }
    return -2;
}

// The handlers take no context: one function pair per code page.
template <unsigned int CodePage, bool Gb2312Only>
int DecodeInput(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
    const StreamStep step = win32::DecodeToUtf8(CodePageEncoding{CodePage, Gb2312Only}, in,
                                                static_cast<std::size_t>(*inlen), out,
                                                static_cast<std::size_t>(*outlen));
    return ResultOf(step, outlen, inlen);
}

template <unsigned int CodePage, bool Gb2312Only>
int EncodeOutput(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
    if (!in) {
        *outlen = 0;  // a flush: nothing is held back between calls
        *inlen = 0;
        return 0;
    }
    const StreamStep step = win32::EncodeFromUtf8(CodePageEncoding{CodePage, Gb2312Only}, in,
                                                  static_cast<std::size_t>(*inlen), out,
                                                  static_cast<std::size_t>(*outlen));
    return ResultOf(step, outlen, inlen);
}

struct NamedEncoding {
    const char* Name;
    unsigned int CodePage;
    xmlCharEncodingInputFunc Input;
    xmlCharEncodingOutputFunc Output;
};

template <unsigned int CodePage, bool Gb2312Only = false>
constexpr NamedEncoding Named(const char* name) {
    return {name, CodePage, &DecodeInput<CodePage, Gb2312Only>, &EncodeOutput<CodePage, Gb2312Only>};
}

// The names as files declare them (libxml2 compares them upper-cased).
constexpr std::array Encodings = {
    Named<936, true>("GB2312"),  Named<936>("GBK"),           Named<936>("CP936"),
    Named<54936>("GB18030"),     Named<950>("BIG5"),          Named<950>("CP950"),
    Named<932>("SHIFT_JIS"),     Named<932>("CP932"),         Named<949>("CP949"),
    Named<874>("WINDOWS-874"),   Named<1250>("WINDOWS-1250"), Named<1251>("WINDOWS-1251"),
    Named<1252>("WINDOWS-1252"), Named<1253>("WINDOWS-1253"), Named<1254>("WINDOWS-1254"),
    Named<1255>("WINDOWS-1255"), Named<1256>("WINDOWS-1256"), Named<1257>("WINDOWS-1257"),
    Named<1258>("WINDOWS-1258"), Named<1250>("CP1250"),       Named<1251>("CP1251"),
    Named<1252>("CP1252"),       Named<1253>("CP1253"),       Named<1254>("CP1254"),
    Named<1255>("CP1255"),       Named<1256>("CP1256"),       Named<1257>("CP1257"),
    Named<1258>("CP1258"),
};

}  // namespace

void RegisterXmlEncodings() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        xmlInitParser();
        for (const NamedEncoding& encoding : Encodings) {
            if (!win32::CodePageAvailable(encoding.CodePage)) {
                continue;  // the file is then refused as of an unknown encoding
            }
            // Registers the handler with libxml2, which owns it from then on.
            xmlNewCharEncodingHandler(encoding.Name, encoding.Input, encoding.Output);
        }
    });
}

}  // namespace platform
