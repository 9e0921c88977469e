#pragma once

#include <QTimer>

#include <algorithm>

namespace tevra {

// The shortest interval any timer of the program ticks at, in ms.
//
// The window timers of the tool (the login window's and the main window's Timer1, the wave
// page's Timer2) are given intervals of 1 ms. On the desktop platform the tool's users
// know, a timer never ticks faster than the system timer resolution: an interval under
// 10 ms is raised to 10 ms and ticks fall on a clock of about 15.6 ms. The counts built
// on these timers assume that rhythm: the login window confirms itself on its 41st tick
// (about 0.65 s, time enough for F6), the link lamps blink with a period of 101 ticks, and
// the link probe runs some sixty times a second instead of loading the drive's serial
// processing several hundred times a second.
inline constexpr int kTimerFloorMs = 16;

// The interval a timer asked for `requestedMs` really gets.
constexpr int EffectiveTimerInterval(int requestedMs) {
    return std::max(requestedMs, kTimerFloorMs);
}

// A QTimer whose interval is never below kTimerFloorMs: every timer that stands for one of
// the window timers above is a PlatformTimer, so the floor lives here only.
class PlatformTimer : public QTimer {
  public:
    explicit PlatformTimer(QObject* parent = nullptr) : QTimer(parent) {
        QTimer::setInterval(kTimerFloorMs);
    }

    // The interval as the program set it (1 for "as fast as possible").
    int requestedInterval() const { return requested_; }
    void setInterval(int ms) {
        requested_ = ms;
        QTimer::setInterval(EffectiveTimerInterval(ms));
    }
    void start(int ms) {
        setInterval(ms);
        QTimer::start();
    }
    void start() { QTimer::start(); }

  private:
    int requested_ = kTimerFloorMs;
};

}  // namespace tevra
