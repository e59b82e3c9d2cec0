// Check passes over large lists, and the alarm file's Load and Save against what libxml2
// alone needs to parse and write the same file.

#include <benchmark/benchmark.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QTemporaryDir>

#include "AlarmFixtures.h"
#include "FakeBackend.h"
#include "alarm/Alarm.h"
#include "alarm/AlarmFileChange.h"
#include "platform/DateTimeText.h"

using namespace testsupport;

namespace {

struct BenchFile {
    explicit BenchFile(int count) {
        path = dir.filePath("AlarmData.xml");
        WriteFile(path, AlarmFileBytes(SpreadAlarmElements(count)));
    }
    QTemporaryDir dir;
    QString path;
};

// A file of `count` alarms, loaded into an alarm file object.
struct LoadedBenchFile {
    explicit LoadedBenchFile(int count) : file(count) {
        data.FileName = file.path;
        data.Load();
    }
    BenchFile file;
    TAlarmDataFile data;
};

// Passes over the list, every alarm in it repeating daily when `repeating`.
void CheckPasses(benchmark::State& state, bool repeating) {
    platform::SetShortDateFormat("yyyy/M/d");
    ScopedFakeBackend fake;
    BenchFile file(int(state.range(0)));
    TAlarm checker;
    checker.DataFile->FileName = file.path;
    checker.LoadAlarms();
    lum::TItems<TAlarmData>& items = *checker.DataFile->Items;
    for (int i = 0; repeating && i < items.GetCount(); ++i) {
        items.GetItem(i)->Type = 2;
    }
    for (auto _ : state) {
        checker.Check();
    }
    if (checker.FiredCount != 0 || checker.Changed) {
        state.SkipWithError("an alarm fired or moved");
    }
}

void CheckPass(benchmark::State& state) {
    CheckPasses(state, false);
}
BENCHMARK(CheckPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void CheckPassRepeating(benchmark::State& state) {
    CheckPasses(state, true);
}
BENCHMARK(CheckPassRepeating)->Arg(100000)->Unit(benchmark::kMicrosecond);

void AlarmFileLoad(benchmark::State& state) {
    BenchFile file(int(state.range(0)));
    for (auto _ : state) {
        TAlarmDataFile data;
        data.FileName = file.path;
        data.Load();
        benchmark::DoNotOptimize(data.Items->GetCount());
    }
}
BENCHMARK(AlarmFileLoad)->Arg(10000)->Unit(benchmark::kMillisecond);

void AlarmFileSave(benchmark::State& state) {
    LoadedBenchFile loaded(int(state.range(0)));
    for (auto _ : state) {
        loaded.data.Save();
    }
}
BENCHMARK(AlarmFileSave)->Arg(10000)->Unit(benchmark::kMillisecond);

// The save every writer makes now: lock, read the file afresh, switch one alarm, replace the
// file only over what was read.
void AlarmFileChange(benchmark::State& state) {
    BenchFile file(int(state.range(0)));
    bool enabled = false;
    for (auto _ : state) {
        ChangeAlarmFile(file.path, [enabled](lum::TItems<TAlarmData>& items) {
            items.GetItem(items.GetCount() / 2)->Enabled = enabled;
        });
        enabled = !enabled;
    }
}
BENCHMARK(AlarmFileChange)->Arg(10000)->Unit(benchmark::kMillisecond);

void AlarmFileSetData(benchmark::State& state) {
    LoadedBenchFile loaded(int(state.range(0)));
    for (auto _ : state) {
        loaded.data.SetData();
    }
}
BENCHMARK(AlarmFileSetData)->Arg(10000)->Unit(benchmark::kMillisecond);

void AlarmFileSerialise(benchmark::State& state) {
    LoadedBenchFile loaded(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(loaded.data.XMLDoc->SaveToBytes());
    }
}
BENCHMARK(AlarmFileSerialise)->Arg(10000)->Unit(benchmark::kMillisecond);

// A 110 KB file of nested entities, each ten of the one before: the load must refuse it at
// its first declaration instead of expanding it.
void AlarmFileLoadOfNestedEntities(benchmark::State& state) {
    QByteArray content = "<?xml version=\"1.0\"?>\n<!DOCTYPE Root [\n<!ENTITY e0 \"lol\">\n";
    const int levels = 1400;
    for (int level = 1; level <= levels; ++level) {
        const QByteArray previous = "&e" + QByteArray::number(level - 1) + ';';
        content +=
            "<!ENTITY e" + QByteArray::number(level) + " \"" + previous.repeated(10) + "\">\n";
    }
    content += "]>\n<Root><闹铃列表><闹铃><文本>&e" + QByteArray::number(levels) +
               ";</文本></闹铃></闹铃列表></Root>\n";
    BenchFile file(0);
    WriteFile(file.path, content);
    for (auto _ : state) {
        TAlarmDataFile data;
        data.FileName = file.path;
        try {
            data.Load();
            state.SkipWithError("the file was accepted");
            break;
        } catch (const Exception&) {
        }
    }
    state.counters["bytes"] = double(content.size());
}
BENCHMARK(AlarmFileLoadOfNestedEntities)->Unit(benchmark::kMicrosecond);

// The yardstick: libxml2 alone reading the same file into a tree, and writing that tree.
void LibXml2Parse(benchmark::State& state) {
    BenchFile file(int(state.range(0)));
    const QByteArray bytes = ReadFile(file.path);
    for (auto _ : state) {
        xmlDoc* doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                    XML_PARSE_NONET | XML_PARSE_NOBLANKS);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
}
BENCHMARK(LibXml2Parse)->Arg(10000)->Unit(benchmark::kMillisecond);

void LibXml2Write(benchmark::State& state) {
    BenchFile file(int(state.range(0)));
    const QByteArray bytes = ReadFile(file.path);
    xmlDoc* doc = xmlReadMemory(bytes.constData(), int(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOBLANKS);
    const QByteArray out = (file.path + ".out").toUtf8();
    for (auto _ : state) {
        benchmark::DoNotOptimize(xmlSaveFormatFileEnc(out.constData(), doc, "GB2312", 1));
    }
    xmlFreeDoc(doc);
}
BENCHMARK(LibXml2Write)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
