#pragma once

// Shared by the source files of SimulatedDrive; not part of its interface.

#include <cstdint>
#include <ctime>
#include <mutex>

namespace tevra::sim::detail {

using Lock = std::lock_guard<std::mutex>;

// Paced streams: samples queued at most.
constexpr size_t kMaxQueuedSamples = 64;

inline int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// A little-endian word of a frame.
inline uint16_t wordAt(const uint8_t* f) {
    return static_cast<uint16_t>(f[0] | (f[1] << 8));
}

}  // namespace tevra::sim::detail
