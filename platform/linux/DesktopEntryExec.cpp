#include "platform/linux/DesktopEntryExec.h"

namespace platform {
namespace {

// The characters that the Exec rules let stand only inside a quoted argument, besides the
// blanks and the double quote, which the command's own quoting handles.
bool IsReservedOutsideQuotes(QChar c) {
    return QStringView(u"\\`$'><~|&;*?#()").contains(c);
}

// Inside double quotes only these take a backslash.
bool IsEscapedInsideQuotes(QChar c) {
    return c == u'\\' || c == u'`' || c == u'$';
}

QString EscapeExecQuoting(const QString& command) {
    QString escaped;
    bool quoted = false;
    for (const QChar c : command) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'%') {
            escaped += u'%';  // a lone % would start a field code
        } else if (quoted ? IsEscapedInsideQuotes(c) : IsReservedOutsideQuotes(c)) {
            escaped += u'\\';
        }
        escaped += c;
    }
    return escaped;
}

QString UnescapeExecQuoting(const QString& value) {
    QString command;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        const bool hasNext = i + 1 < value.size();
        if ((c == u'\\' || c == u'%') && hasNext && (c == u'\\' || value[i + 1] == u'%')) {
            command += value[++i];
        } else {
            command += c;
        }
    }
    return command;
}

// The string escapes: each character and the letter that follows the backslash for it. A
// blank takes \s only at a value's ends, which readers would trim.
struct StringEscape {
    char16_t Character;
    char16_t Letter;
};

constexpr StringEscape StringEscapes[] = {
    {u'\\', u'\\'}, {u'\n', u'n'}, {u'\t', u't'}, {u'\r', u'r'}, {u' ', u's'},
};

// The escape whose character (or letter) is c; null when there is none.
template <char16_t StringEscape::*Side>
const StringEscape* FindEscape(QChar c) {
    for (const StringEscape& escape : StringEscapes) {
        if (escape.*Side == c) {
            return &escape;
        }
    }
    return nullptr;
}

QString UnescapeEntryString(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const StringEscape* escape = value[i] == u'\\' && i + 1 < value.size()
                                         ? FindEscape<&StringEscape::Letter>(value[i + 1])
                                         : nullptr;
        if (escape != nullptr) {
            text += QChar(escape->Character);
            ++i;
        } else {
            text += value[i];  // not a string escape: a backslash is left for the Exec rules
        }
    }
    return text;
}

}  // namespace

QString EscapeEntryString(const QString& text) {
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const StringEscape* escape = FindEscape<&StringEscape::Character>(text[i]);
        const bool atAnEnd = i == 0 || i + 1 == text.size();
        if (escape != nullptr && (escape->Character != u' ' || atAnEnd)) {
            escaped += u'\\';
            escaped += QChar(escape->Letter);
        } else {
            escaped += text[i];
        }
    }
    return escaped;
}

QString EscapeExecValue(const QString& command) {
    return EscapeEntryString(EscapeExecQuoting(command));
}

QString UnescapeExecValue(const QString& value) {
    return UnescapeExecQuoting(UnescapeEntryString(value));
}

}  // namespace platform
