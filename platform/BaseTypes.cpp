/*
 * Converts between UTF-16 text and the system's 8-bit code page with Qt's system encoder and
 * decoder.
 */
#include "platform/BaseTypes.h"

#include <QStringDecoder>
#include <QStringEncoder>

AnsiString ToAnsi(const UnicodeString& text) {
    QStringEncoder encoder(QStringEncoder::System);
    return encoder.encode(text);
}

UnicodeString FromAnsi(const AnsiString& text) {
    QStringDecoder decoder(QStringDecoder::System);
    return decoder.decode(text);
}
