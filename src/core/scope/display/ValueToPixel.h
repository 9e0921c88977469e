#pragma once

namespace tevra::plot {

// The lowest y a trace is given: values far below zero are drawn off the plot, but kept
// within a range the drawing code and the integer arithmetic can hold.
inline constexpr int kLowestY = 32767;

// The y pixel drawn for a value v of a channel at zero level z with `valuePerDivision`
// engineering units per division of 65 pixels: z − round(65 / r × v), rounded to the
// nearest integer with ties to even, mirrored about z (z + round(65 / r × v)) when the
// channel is inverted. Only then is it clamped: a result above the plot is drawn at its
// top edge (y 0), and there is no clamp at the bottom beyond kLowestY. Mirroring a point
// already clamped to the top would draw a value far above zero at 2 × z, mid-plot. A range
// of 0 (or a result that is not a number) draws the value at the zero level.
int valueToPixel(double value, int zeroLevel, double valuePerDivision, bool inverted = false);

}  // namespace tevra::plot
