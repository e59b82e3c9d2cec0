// Linux: the default choice of the printer's "Resolution" option in the PPD that CUPS keeps
// for the queue ("300dpi", "600x300dpi": the horizontal resolution comes first).

#include "platform/PrinterResolution.h"

#include <QRegularExpression>
#include <memory>

// The PPD interface is deprecated in CUPS but still the one that names a queue's defaults.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

namespace platform {

std::optional<int> PrinterDefaultResolution(const QString& printerName) {
    const QByteArray name = printerName.toUtf8();
    const char* ppdFile = cupsGetPPD(name.constData());
    if (ppdFile == nullptr) {
        return std::nullopt;
    }
    // cupsGetPPD hands over a temporary copy of the queue's PPD.
    const std::unique_ptr<const char, void (*)(const char*)> copy(
        ppdFile, [](const char* file) { unlink(file); });
    const std::unique_ptr<ppd_file_t, void (*)(ppd_file_t*)> ppd(ppdOpenFile(ppdFile), ppdClose);
    if (ppd == nullptr) {
        return std::nullopt;
    }
    const ppd_option_t* resolution = ppdFindOption(ppd.get(), "Resolution");
    if (resolution == nullptr) {
        return std::nullopt;
    }
    static const QRegularExpression dpi(QStringLiteral("^(\\d+)(x\\d+)?dpi$"));
    const QRegularExpressionMatch match = dpi.match(QString::fromLatin1(resolution->defchoice));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return match.captured(1).toInt();
}

}  // namespace platform

#pragma GCC diagnostic pop
