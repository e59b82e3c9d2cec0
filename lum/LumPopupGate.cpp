// The once-a-day gate of the popup advertisements. It needs no window, so it lives in the
// library's core: a program can ask the gate without linking the popups' browser engine.

#include <QFileInfo>
#include <QRegularExpression>

#include "lum/Lumbase.h"
#include "platform/AtomicFile.h"
#include "platform/DateTimeText.h"
#include "platform/ProgramLocation.h"
#include "platform/SystemBackend.h"

namespace lum {

bool PopupAdForm() {
    const QString fileName = GetAppPath() + QFileInfo(platform::ExecutableFilePath()).fileName() +
                             QStringLiteral("_ad.cfg");
    const QString today =
        DateToStr(TDateTime::FromQDateTime(platform::Backend().CurrentDateTime()));
    bool open = true;
    if (QFileInfo::exists(fileName)) {
        static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
        const QString firstLine =
            FromAnsi(platform::ReadWholeFile(fileName)).split(lineBreak).constFirst();
        open = firstLine != today;
    }
    platform::WriteFileAtomically(fileName, ToAnsi(today + QStringLiteral("\r\n")));
    return open;
}

}  // namespace lum
