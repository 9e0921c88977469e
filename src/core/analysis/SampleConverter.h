#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "scope/SampleType.h"

namespace tevra {

// Calls fn(convert) with the conversion of a sample type as a small inline function, so
// that a loop over many samples picks it once instead of per sample. The values are those
// of ConvertSample, except that UINT16 takes the whole slot (the same number for the
// zero-extended samples a capture and an import store). With `raw`, fixed-point types give
// their raw integer of the type's width and sign, unscaled.
template <typename Fn>
void withSampleConverter(uint8_t t, bool raw, Fn&& fn) {
    using namespace sample_type;
    const bool iqType = t >= kIqBase && t < kUiqBase;
    const bool uiqType = t >= kUiqBase && t < kFloat32;
    const int q = sampleQNumber(t);
    // Multiplying by 2^-q gives exactly the quotient by 2^q.
    const double scale = raw ? 1.0 : std::ldexp(1.0, -q);
    if (t == kInt16 || (iqType && q < 16)) {
        fn([scale](uint32_t r) { return double(int16_t(r & 0xFFFFu)) * scale; });
    } else if (t == kUint16 && !raw) {
        fn([](uint32_t r) { return double(r); });
    } else if (t == kUint16 || (uiqType && q < 16)) {
        fn([scale](uint32_t r) { return double(r & 0xFFFFu) * scale; });
    } else if (t == kInt32 || iqType) {
        fn([scale](uint32_t r) { return double(int32_t(r)) * scale; });
    } else if (t == kUint32 || uiqType) {
        fn([scale](uint32_t r) { return double(r) * scale; });
    } else if (t == kFloat32) {
        fn([](uint32_t r) { return double(std::bit_cast<float>(r)); });
    } else {
        fn([](uint32_t) { return 0.0; });
    }
}

}  // namespace tevra
