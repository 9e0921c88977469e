// Saving and importing a wave file of the largest record (64,000 samples in four channels,
// about 2.3 MB), each against the plain file operation on the same bytes measured in the
// same run: import against reading the bytes, save against writing them. The counter
// "ratio" is the wave file operation's time over the plain one's, both taken as the
// thread's processor time (user and system), so other work on a busy machine does not
// count; "wall_ratio" is the same from the wall clock.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <ctime>
#include <memory>

#include "ini/IniFile.h"
#include "scope/SampleType.h"
#include "scope/WaveFile.h"
#include "scope/WaveFileActions.h"
#include "scope/WaveFileApply.h"
#include "scope/WaveModel.h"
#include "text/TextFile.h"

using namespace tevra;

namespace {

using Clock = std::chrono::steady_clock;

// Processor time of this thread, user and system.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

WaveFileData largestFile() {
    WaveFileData d;
    const uint8_t types[] = {sample_type::kInt16, sample_type::kInt32, sample_type::kUint16,
                             sample_type::kFloat32};
    uint32_t seed = 7;
    for (int n = 0; n < 4; ++n) {
        d.Channels[n] = {QStringLiteral("CH%1").arg(n + 1), n, QStringLiteral("rpm"), types[n]};
        d.Samples[n].resize(64000);
        for (uint32_t& s : d.Samples[n]) {
            seed = seed * 1664525u + 1013904223u;
            s = sampleWords(types[n]) == 1 ? (seed >> 16) : seed;
        }
    }
    d.Parameters.assign(512, uint16_t(1234));
    return d;
}

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Each iteration times the plain operation and the wave file operation back to back, so
// both see the same state of the machine; the ratio is of their sums.
void BM_ImportAgainstRead(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.dwt"));
    (void)writeFileAtomically(path, WaveFileBytes(largestFile()));
    auto model = std::make_unique<WaveModel>();
    for (WaveChannel& c : model->Channels) {
        c.ZeroLineBackup = 200;
        c.switchOn();
    }
    const IniFile config;
    double plain = 0.0;
    double wave = 0.0;
    double plainWall = 0.0;
    double waveWall = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = threadSeconds();
        benchmark::DoNotOptimize(readFileBytes(path));
        const auto t1 = Clock::now();
        const double c1 = threadSeconds();
        const std::optional<QByteArray> bytes = readFileBytes(path);
        WaveFileResult parsed = ParseWaveFile(*bytes);
        ApplyReceivedWave(*model, std::get<WaveFileData>(parsed), config, true);
        const auto t2 = Clock::now();
        const double c2 = threadSeconds();
        plain += c1 - c0;
        wave += c2 - c1;
        plainWall += seconds(t0, t1);
        waveWall += seconds(t1, t2);
    }
    state.counters["ratio"] = wave / plain;
    state.counters["wall_ratio"] = waveWall / plainWall;
    state.counters["import_ms"] = wave * 1e3 / double(state.iterations());
    state.counters["read_ms"] = plain * 1e3 / double(state.iterations());
}
BENCHMARK(BM_ImportAgainstRead)->Unit(benchmark::kMillisecond);

void BM_SaveAgainstWrite(benchmark::State& state) {
    QTemporaryDir dir;
    const QString plainPath = dir.filePath(QStringLiteral("plain.dwt"));
    const QString wavePath = dir.filePath(QStringLiteral("wave.dwt"));
    // The page's save: the held record out of the buffers, then the file.
    const WaveFileData file = largestFile();
    auto model = std::make_unique<WaveModel>();
    for (int n = 0; n < 4; ++n) {
        model->Channels[n].SampleType = file.Channels[n].SampleType;
        std::copy(file.Samples[n].begin(), file.Samples[n].end(),
                  model->Buffers.WaveBuffer(n).begin());
    }
    model->HeldLength = 64000;
    const QByteArray bytes = WaveFileBytes(file);
    double plain = 0.0;
    double wave = 0.0;
    double plainWall = 0.0;
    double waveWall = 0.0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = threadSeconds();
        (void)writeFileAtomically(plainPath, bytes);
        const auto t1 = Clock::now();
        const double c1 = threadSeconds();
        WaveFileData data = WaveFileFromModel(*model, {}, QStringLiteral("TVD-A04"), {}, {});
        data.Parameters = file.Parameters;
        (void)writeFileAtomically(wavePath, WaveFileBytes(data));
        const auto t2 = Clock::now();
        const double c2 = threadSeconds();
        plain += c1 - c0;
        wave += c2 - c1;
        plainWall += seconds(t0, t1);
        waveWall += seconds(t1, t2);
    }
    state.counters["ratio"] = wave / plain;
    state.counters["wall_ratio"] = waveWall / plainWall;
    state.counters["save_ms"] = wave * 1e3 / double(state.iterations());
    state.counters["write_ms"] = plain * 1e3 / double(state.iterations());
    state.counters["MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_SaveAgainstWrite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
