// What the online extras cost the GUI thread, whose 500 ms checker tick must not slip:
// starting an update check, and painting the largest picture the banner decodes.
// Built with the tests, run by hand: build/tests/online/online_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSignalSpy>

#include "LocalHttpServer.h"
#include "TestPictures.h"
#include "lum/LumAdImage.h"
#include "lum/LumCheckUpdate.h"

namespace {

void StartingAnUpdateCheck(benchmark::State& state) {
    onlinetest::LocalHttpServer server;
    server.Serve("/ver.php", "0");
    server.Start();
    TLumCheckUpdate check;
    check.Url = server.Url("ver.php");
    for (auto _ : state) {
        QSignalSpy checked(&check, &TLumCheckUpdate::Checked);
        check.Execute();  // what the GUI thread pays; the request runs on the worker
        state.PauseTiming();
        checked.wait(15000);
        state.ResumeTiming();
    }
}
BENCHMARK(StartingAnUpdateCheck)->Unit(benchmark::kMicrosecond);

void PaintingTheLargestBannerPicture(benchmark::State& state) {
    const QSize largest(2048, 2048);  // at the decoder's allocation limit
    onlinetest::LocalHttpServer server;
    server.Serve("/big.jpg", onlinetest::JpegBytes(largest, Qt::red).toStdString());
    server.Serve("/cfg", "[set]\nflag=qxad\ncount=1\n[ad0]\nimage_format=jpg\nimage_url=" +
                             server.Url("big.jpg").toStdString() + "\n");
    server.Start();
    TLumAdImage banner;
    banner.SetMultThread(false);
    banner.SetAdUrl(server.Url("cfg"));
    banner.Execute();
    QSignalSpy never(&banner, &QObject::destroyed);
    while (banner.Picture().isNull()) {
        never.wait(100);
    }
    int width = 220;
    for (auto _ : state) {
        banner.resize(width ^= 1, 60);  // a new size drops the scaled copy
        banner.repaint();
    }
}
BENCHMARK(PaintingTheLargestBannerPicture)->Unit(benchmark::kMillisecond);

}  // namespace

