#pragma once

// The basic value types every layer of the program speaks in.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <exception>

// UTF-16, implicitly shared text: every string of the program.
using UnicodeString = QString;
// 8-bit text in the system code page, used only where a caller asks for it.
using AnsiString = QByteArray;
using TStrings = QStringList;

// The program's error type: a user-facing message. Raised by the file layer and the
// conversions, shown by the application's error display.
class Exception : public std::exception {
public:
    explicit Exception(UnicodeString message)
        : Message(std::move(message)), utf8_(Message.toUtf8()) {}
    const char* what() const noexcept override { return utf8_.constData(); }

    UnicodeString Message;

private:
    QByteArray utf8_;
};

// A text that does not read as the value asked for.
class EConvertError final : public Exception {
public:
    using Exception::Exception;
};

// Conversions between the system's 8-bit code page and UTF-16.
AnsiString ToAnsi(const UnicodeString& text);
UnicodeString FromAnsi(const AnsiString& text);
