#pragma once

// A zone rule of the test's own in TZ for the lifetime of the object; the one before is put
// back. The machine's clock and zone are left alone.

#include <QByteArray>
#include <QDate>
#include <QtGlobal>
#include <ctime>

// UTC+1, and UTC+2 from day 100 (10 April 2026) at 02:00 to day 300 (27 October) at 03:00.
inline constexpr char TestZone[] = "XXX-1YYY-2,J100/02:00:00,J300/03:00:00";
inline const QDate JumpForward(2026, 4, 10);
inline const QDate FallBack(2026, 10, 27);

class ScopedZone {
public:
    explicit ScopedZone(const char* rule) : FOld(qgetenv("TZ")), FHadOld(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", rule);
        tzset();
    }
    ~ScopedZone() {
        if (FHadOld) {
            qputenv("TZ", FOld);
        } else {
            qunsetenv("TZ");
        }
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    QByteArray FOld;
    bool FHadOld;
};
