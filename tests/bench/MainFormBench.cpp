// The main window's list refresh with large alarm files: the checker's load of the file and
// the rebuild and repaint of the rows. Run on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "app/MainFormFM.h"
#include "platform/DateTimeText.h"

using namespace testsupport;

namespace {

QByteArray AlarmFile(int count) {
    QStringList elements;
    elements.reserve(count);
    for (int i = 0; i < count; ++i) {
        TAlarmData alarm =
            MakeAlarm(QStringLiteral("2027/%1/%2").arg(i % 12 + 1).arg(i % 28 + 1),
                      QStringLiteral("%1:%2:00")
                          .arg(i % 24, 2, 10, QChar('0'))
                          .arg(i % 60, 2, 10, QChar('0')),
                      short(i % 6), i % 2 == 0, true, QStringLiteral("提醒事项 %1").arg(i));
        alarm.Interval = QStringLiteral("0:0");
        elements << AlarmElement(alarm);
    }
    return AlarmFileBytes(elements);
}

void RefreshList(benchmark::State& state) {
    platform::SetShortDateFormat(QStringLiteral("yyyy/M/d"));
    ScopedFakeBackend fake;
    QTemporaryDir folder;
    TMainFormSettings settings;
    settings.AlarmFileName = folder.filePath(QStringLiteral("AlarmData.xml"));
    settings.TrayAvailable = [] { return false; };
    WriteFile(settings.AlarmFileName, AlarmFile(int(state.range(0))));
    TMainForm form(settings);
    form.show();
    QApplication::processEvents();
    for (auto _ : state) {
        form.RefreshList();
        QApplication::processEvents();  // the repaint of the rebuilt list
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(RefreshList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

