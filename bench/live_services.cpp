// Cost of the monitor and alarm services beside the transactions they are built from.
//
// One service tick of the monitor window reads every row of the demo user's monitor list
// (22 registers, 16- and 32-bit) and formats it into the grid; the alarm service reads the
// three status registers and sets the lamp and the rows. The limit is the same reads done
// as bare transactions on the same simulated drive over a pseudo-terminal, in the same
// run, in interleaved blocks: the ratio (time of a bare tick / time of a service tick, 1.0 at
// best) shows what the pages add around the link.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchDrive.h"
#include "description/AlarmSection.h"
#include "description/ModelList.h"
#include "description/RegisterSection.h"
#include "parameters/AlarmPage.h"
#include "parameters/MonitorPage.h"

namespace {

struct Bench {
    Bench() {
        const tevra::ProgramFolders folders(QStringLiteral(TEVRA_PROGRAM_DIR), QDir::tempPath());
        const auto model = tevra::LoadSelectedModelDescription(folders, tevra::ModelList(folders));
        const auto registers = tevra::ReadRegisterSection(model.lines);
        auto items = tevra::LoadMonitorItems(folders, model.lines,
                                             registers ? *registers : tevra::RegisterList(), false);
        if (!items || !registers) {
            std::fprintf(stderr, "the demo description cannot be read\n");
            std::exit(1);
        }
        monitor.SetItems(*items);
        const auto alarms = tevra::ReadAlarmSection(model.lines);
        alarm.SetAlarms(alarms ? *alarms : tevra::AlarmSection());
        d.drive->setAlarm(3, true);
    }
    tevra::bench::BenchDrive d;
    tevra::MonitorPage monitor{*d.link};
    tevra::AlarmPage alarm{*d.link};
};

Bench& bench() {
    static Bench b;
    return b;
}

// The transactions of one tick of both services, as bare reads.
void BareReads(Bench& b) {
    for (const tevra::MonitorEntry& e : b.monitor.items().entries) {
        if (e.TypeCode <= 1) {
            uint16_t w = 0;
            benchmark::DoNotOptimize(b.d.link->ReadWord(e.Number, w));
        } else if (e.TypeCode <= 3) {
            uint32_t v = 0;
            benchmark::DoNotOptimize(b.d.link->ReadDWord(e.Number, v));
        }
    }
    const tevra::AlarmStatusRegisters regs = b.alarm.statusRegisters();
    for (uint16_t r : {regs.ErrStuReg1, regs.ErrStuReg2, regs.ErrStuReg3}) {
        uint32_t v = 0;
        benchmark::DoNotOptimize(b.d.link->ReadDWord(r, v));
    }
}

void Services(Bench& b) {
    b.monitor.UpdateMonitorValues();
    b.alarm.UpdateAlarms();
}

void BM_BareReads(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        BareReads(b);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareReads)->UseRealTime()->MinTime(2.0);

void BM_MonitorAndAlarmServices(benchmark::State& state) {
    Bench& b = bench();
    for (auto _ : state) {
        Services(b);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MonitorAndAlarmServices)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The ratio from interleaved blocks, so both sides see the same load on the machine:
    // the median time of a tick of each over 15 blocks of 50 ticks.
    Bench& b = bench();
    std::vector<double> bare;
    std::vector<double> services;
    for (int block = 0; block < 15; ++block) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < 50; ++i) {
            BareReads(b);
        }
        bare.push_back(t.nsecsElapsed() / 50.0);
        t.restart();
        for (int i = 0; i < 50; ++i) {
            Services(b);
        }
        services.push_back(t.nsecsElapsed() / 50.0);
    }
    std::sort(bare.begin(), bare.end());
    std::sort(services.begin(), services.end());
    const double bareTick = bare[bare.size() / 2];
    const double serviceTick = services[services.size() / 2];
    std::printf(
        "interleaved medians: bare reads %.0f us a tick, monitor and alarm services %.0f us a "
        "tick; ratio to the limit: %.3f\n",
        bareTick / 1000, serviceTick / 1000, bareTick / serviceTick);
    benchmark::Shutdown();
    return 0;
}
