// The calculation window's work per refresh tick on the largest record: 64,000 samples in
// each of the four channels, the measurement lines around the whole record, each mode. The
// 1000 Hz refresh option leaves 1 ms per tick; each benchmark reports its time per tick
// as a ratio to that budget (counter "ratio_to_1ms", below 1 is within it). The integral
// and derivative traces, computed in the same tick when they are on, are measured too.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "analysis/AuxiliaryTraces.h"
#include "analysis/Figures.h"
#include "scope/SampleType.h"
#include "scope/WaveModel.h"

using namespace tevra;

namespace {

std::unique_ptr<WaveModel> largestRecord() {
    auto model = std::make_unique<WaveModel>();
    const uint8_t types[] = {sample_type::kInt16, sample_type::kInt32, sample_type::iq(12),
                             sample_type::kFloat32};
    uint32_t seed = 99;
    for (int n = 0; n < 4; ++n) {
        WaveChannel& ch = model->Channels[n];
        ch.ZeroLineBackup = 200;
        ch.switchOn();
        ch.SampleType = types[n];
        for (int i = 0; i < 64000; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double v = 3000.0 * std::sin(i * 0.01 * (n + 1)) + double(seed >> 22);
            uint32_t raw = uint32_t(int32_t(std::lround(v)));
            if (types[n] == sample_type::kFloat32) {
                const float f = float(v);
                std::memcpy(&raw, &f, sizeof raw);
            } else if (sampleWords(types[n]) == 1) {
                raw &= 0xFFFFu;
            }
            model->Buffers.WaveBuffer(n)[i] = raw;
        }
    }
    model->HeldLength = 64000;
    model->ScreenCount = 80;
    model->EachDotTime = 0.0625;
    model->mx1 = 0;
    model->mx2 = 799;
    model->MeasureLinesOn = true;
    return model;
}

void setRatio(benchmark::State& state) {
    state.counters["ratio_to_1ms"] =
        benchmark::Counter(double(state.iterations()) * 1e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One tick of the calculation window in mode state.range(0) (0 root mean square .. 4
// oscillation), all four channels.
void BM_FiguresTick(benchmark::State& state) {
    auto model = largestRecord();
    const int mode = int(state.range(0));
    for (auto _ : state) {
        FigureResults r = ComputeFigures(*model, mode, 1, WaveShiftMode::Both);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(figureModeName(mode).toStdString());
    setRatio(state);
}
BENCHMARK(BM_FiguresTick)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// The integral or derivative traces of all four channels over the whole record.
void BM_AuxiliaryTracesTick(benchmark::State& state) {
    auto model = largestRecord();
    auto traces = std::make_unique<AuxiliaryTraces>();
    const AuxiliaryKind kind =
        state.range(0) == 0 ? AuxiliaryKind::Integral : AuxiliaryKind::Derivative;
    for (auto _ : state) {
        for (int n = 0; n < 4; ++n) {
            traces->compute(kind, *model, n, 0);
        }
        benchmark::DoNotOptimize(traces->values(kind, 3)[1000]);
    }
    state.SetLabel(state.range(0) == 0 ? "integral" : "derivative");
    setRatio(state);
}
BENCHMARK(BM_AuxiliaryTracesTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
