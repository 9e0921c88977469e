#pragma once

#include <QByteArray>

namespace tevra {

class WaveModel;

// The plot as the wave page draws the model (traces, zero lines, grid), as PNG bytes;
// empty when the picture could not be encoded.
QByteArray WavePlotPng(const WaveModel& model);

}  // namespace tevra
