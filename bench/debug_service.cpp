// The debug page's service against the simulated demo drive paced at 115200 bit/s:
// RefreshRegisterList over the whole list in DSP mode (the model's registers and
// reg28xx.mit), and one MonitorRegisters pass over a full monitor (99 rows of every type
// and the selected register). Each is printed beside the wire time of the same frames
// (request and reply bytes at 10 bits per byte), which no implementation can beat, and
// their ratio (wire time / measured time; 1.0 would be a line that never rests).

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>

#include "BenchDrive.h"
#include "DriveModel.h"
#include "debug/DebugPage.h"
#include "debug/RegisterValueFormat.h"
#include "description/ModelList.h"
#include "description/RegisterSection.h"
#include "shell/ProgramFolders.h"

namespace {

using namespace tevra;
using Clock = std::chrono::steady_clock;

const int kBaud = bench::DriveConfig(true).baud;

struct Setup {
    Setup() {
        const ModelDescription model = LoadSelectedModelDescription(folders, ModelList(folders));
        auto section = ReadRegisterSection(model.lines, model.relativeName);
        if (!section || section->isEmpty()) {
            std::fprintf(stderr, "no demo register list in %s\n", TEVRA_PROGRAM_DIR);
            std::abort();
        }
        directory.setRegisters(*section);
        QString error;
        if (auto m = sim::loadDriveModel(folders, QString(), &error)) {
            sim::applyDriveModel(*d.drive, *m);
        }
        page = std::make_unique<DebugPage>(*d.link, dialogs, directory, folders, capture);
        page->MoniTypeButClick();  // DSP mode: the model's registers and reg28xx.mit
        // A full monitor: rows of the list in turn until no more fit.
        for (int r = 1; r < page->list().gridRowCount() && page->monitor().MonitorCount() < 100;
             ++r) {
            page->AddToMonitor(r);
        }
        page->SelectRow(1);
    }

    // The bytes on the wire of one read of a row by its type.
    static int64_t readBytes(const QString& type) {
        return registerTypeOf(type).words() == 2 ? 8 + 6 : 8 + 4;
    }

    const ProgramFolders folders{QStringLiteral(TEVRA_PROGRAM_DIR), QStringLiteral("/tmp")};
    RegisterDirectory directory;
    bench::QuietDialogs dialogs;
    std::atomic<bool> capture{false};
    bench::BenchDrive d{bench::DriveConfig(true)};
    std::unique_ptr<DebugPage> page;
};

Setup& setup() {
    static Setup s;
    return s;
}

void report(benchmark::State& state, const char* what, int reads, int64_t bytes, double seconds,
            int64_t runs) {
    const double measured = seconds / double(runs);
    const double wire = double(bytes) * 10.0 / kBaud;
    state.counters["reads"] = reads;
    state.counters["measured_ms"] = measured * 1000.0;
    state.counters["wire_ms"] = wire * 1000.0;
    state.counters["wire_over_measured"] = wire / measured;
    std::printf("%s: %d reads in %.1f ms; wire time of the same frames %.1f ms; ratio %.3f\n", what,
                reads, measured * 1000.0, wire * 1000.0, wire / measured);
}

void BM_RefreshRegisterList(benchmark::State& state) {
    Setup& s = setup();
    const int rows = s.page->list().gridRowCount() - 1;
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        s.page->RegisterListRefreshPending = true;
        const Clock::time_point begin = Clock::now();
        s.page->RefreshRegisterList(nullptr);
        const double t = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(t);
        seconds += t;
        ++runs;
        if (s.page->RegisterListRefreshPending) {
            state.SkipWithError("a read failed");
        }
    }
    report(state, "RefreshRegisterList", rows, int64_t{rows} * (8 + 4), seconds, runs);
}
BENCHMARK(BM_RefreshRegisterList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MonitorRegisters(benchmark::State& state) {
    Setup& s = setup();
    const ParameterGridModel& grid = s.page->monitor().grid();
    int reads = 0;
    int64_t bytes = 0;
    for (int r = 1; r < s.page->monitor().MonitorCount(); ++r) {
        bytes += Setup::readBytes(grid.cell(r, RegisterMonitor::Type));
        ++reads;
    }
    bytes += Setup::readBytes(s.page->detail().type);
    ++reads;
    double seconds = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const int before = s.d.link->LinkFailureCount.load();
        const Clock::time_point begin = Clock::now();
        s.page->MonitorRegisters();
        const double t = std::chrono::duration<double>(Clock::now() - begin).count();
        state.SetIterationTime(t);
        seconds += t;
        ++runs;
        if (s.d.link->LinkFailureCount.load() != before) {
            state.SkipWithError("a read failed");
        }
    }
    report(state, "MonitorRegisters", reads, bytes, seconds, runs);
}
BENCHMARK(BM_MonitorRegisters)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
