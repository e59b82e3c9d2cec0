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

QString UnescapeEntryString(const QString& value) {
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        switch (value[++i].unicode()) {
            case u's':
                text += u' ';
                break;
            case u'n':
                text += u'\n';
                break;
            case u't':
                text += u'\t';
                break;
            case u'r':
                text += u'\r';
                break;
            case u'\\':
                text += u'\\';
                break;
            default:  // not a string escape: left for the Exec rules
                text += u'\\';
                text += value[i];
        }
    }
    return text;
}

}  // namespace

QString EscapeEntryString(const QString& text) {
    QString escaped;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        switch (c.unicode()) {
            case u'\\':
                escaped += QStringLiteral("\\\\");
                break;
            case u'\n':
                escaped += QStringLiteral("\\n");
                break;
            case u'\t':
                escaped += QStringLiteral("\\t");
                break;
            case u'\r':
                escaped += QStringLiteral("\\r");
                break;
            case u' ': {
                // Readers trim a value's ends; \s keeps a blank there.
                const bool atAnEnd = i == 0 || i + 1 == text.size();
                escaped += atAnEnd ? QStringLiteral("\\s") : QStringLiteral(" ");
                break;
            }
            default:
                escaped += c;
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
