// Exchanges per second an idle, connected program puts on the drive.
//
// The polling scheduler runs on its own timer in the event loop, with no page service, as
// on a program that sits connected with nothing to show; the simulated drive (paced to
// 115200 bit/s, as the demo drive is) counts the requests it receives. Each tick is one
// link probe of two exchanges; the timer is re-armed at the end of a tick, so a tick takes
// the probe's time plus the timer interval.
//
// Two runs: the scheduler as the program has it (the timer floor of PlatformTimer.h), and
// the same timer forced down to the 1 ms interval the window timers ask for, which is how
// the program ran before the floor. The limit is the rhythm the floor aims at, measured in
// the same run: 2 exchanges per (kTimerFloorMs + the time of one bare probe).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>

#include "BenchDrive.h"
#include "shell/AppContext.h"
#include "shell/PollingScheduler.h"

namespace {

constexpr int kRunMs = 3000;

struct Bench {
    Bench() : d(tevra::bench::DriveConfig(/*pacedToBaud=*/true)) {
        ctx.link = std::move(d.link);
        ctx.MainReady = true;
    }
    ~Bench() { ctx.link.reset(); }
    tevra::bench::BenchDrive d;
    tevra::AppContext ctx;
};

Bench& bench() {
    static Bench b;
    return b;
}

double probeSeconds = 0;
double rates[2] = {0, 0};  // exchanges per second: with the floor, at 1 ms

void BM_BareLinkProbe(benchmark::State& state) {
    Bench& b = bench();
    QElapsedTimer clock;
    clock.start();
    int64_t probes = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.ctx.link->LinkProbe());
        ++probes;
    }
    probeSeconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9 / static_cast<double>(probes);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareLinkProbe)->UseRealTime()->MinTime(1.0);

// Arg 0: the program's timer (floor); 1: forced to 1 ms.
void BM_IdleProbeRate(benchmark::State& state) {
    Bench& b = bench();
    const bool unfloored = state.range(0) == 1;
    for (auto _ : state) {
        tevra::PollingScheduler scheduler(b.ctx);
        b.ctx.scheduler = &scheduler;
        if (unfloored) {
            static_cast<QTimer&>(scheduler.timer()).setInterval(1);
        }
        const int before = b.d.drive->totalRequests();
        QElapsedTimer clock;
        clock.start();
        scheduler.setTimerEnabled(true);
        QEventLoop loop;
        QTimer::singleShot(kRunMs, &loop, &QEventLoop::quit);
        loop.exec();
        scheduler.setTimerEnabled(false);
        const double seconds = static_cast<double>(clock.nsecsElapsed()) * 1e-9;
        const int exchanges = b.d.drive->totalRequests() - before;
        b.d.drive->clearLog();
        b.ctx.scheduler = nullptr;
        if (!b.ctx.link->isConnected()) {
            state.SkipWithError("link given up");
            break;
        }
        const double rate = exchanges / seconds;
        rates[unfloored ? 1 : 0] = rate;
        state.counters["exchanges_per_s"] = rate;
        state.counters["ticks_per_s"] = rate / 2;
    }
}
BENCHMARK(BM_IdleProbeRate)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (probeSeconds > 0 && rates[0] > 0) {
        const double limit = 2.0 / (tevra::kTimerFloorMs * 1e-3 + probeSeconds);
        std::printf(
            "bare probe: %.2f ms; idle exchanges per second with the %d ms timer floor: %.1f, "
            "limit %.1f, ratio to the limit: %.3f; at 1 ms without the floor: %.1f (%.1f times "
            "as many)\n",
            probeSeconds * 1e3, tevra::kTimerFloorMs, rates[0], limit, rates[0] / limit, rates[1],
            rates[1] / rates[0]);
    }
    benchmark::Shutdown();
    return 0;
}
