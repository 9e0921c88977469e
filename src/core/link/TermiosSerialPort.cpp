/*
 * Implements SerialPort on a POSIX terminal descriptor opened non-blocking, turning the time-out
 * record into absolute deadlines on a monotonic clock and waiting with ppoll until bytes, room or
 * the deadline arrive. open configures the line raw, releases DTR and RTS, flushes and marks the
 * port unsettled. read, write, readWaiting and settle loop over non-blocking reads or writes, and
 * all but readWaiting call waitFor only when the descriptor has nothing to give or take. read and
 * write copy the time-out record under its mutex once per call, so a change made on another thread
 * applies from the next call.
 */
#include "link/TermiosSerialPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "link/SerialDevices.h"
#include "link/TermiosBaud.h"

namespace tevra {

namespace {

int64_t nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // CLOCK_MONOTONIC is unaffected by changes to the wall clock, so a clock adjustment cannot
    // stretch or cut a deadline.
    return static_cast<int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

constexpr int64_t kNsPerMs = 1'000'000;

// Waits until the descriptor is ready for `events` or `deadlineNs` passes. Returns the
// poll revents (0 on time-out or error other than an interrupt).
short waitFor(int fd, short events, int64_t deadlineNs) {
    for (;;) {
        // The time left is recomputed on each pass, so an interrupted ppoll resumes with what
        // remains rather than the full wait again.
        const int64_t left = deadlineNs - nowNs();
        if (left <= 0) {
            return 0;
        }
        pollfd p{fd, events, 0};
        timespec ts{static_cast<time_t>(left / 1'000'000'000),
                    static_cast<long>(left % 1'000'000'000)};
        const int r = ppoll(&p, 1, &ts, nullptr);
        if (r > 0) {
            return p.revents;
        }
        if (r == 0) {
            return 0;
        }
        if (errno != EINTR) {
            return 0;
        }
    }
}

void releaseModemLines(int fd) {
    // A pseudo-terminal has no modem lines and refuses the request; that is fine.
    int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIC, &lines);
}

}  // namespace

TermiosSerialPort::~TermiosSerialPort() {
    close();
}

bool TermiosSerialPort::open(const QString& device, int baud, QString* error) {
    // Reopening first closes any previous descriptor; the device name and rate are stored before
    // the attempt, so deviceName reports the device even when opening fails.
    close();
    const QString path = serialDevicePath(device);
    device_ = device;
    baud_ = baud;
    // O_NONBLOCK keeps open and every later read or write from waiting on the driver; O_NOCTTY
    // keeps the device from becoming the process's controlling terminal.
    const int fd =
        ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error) {
            *error = serialOpenErrorText(path, errno);
        }
        return false;
    }
    if (!isatty(fd)) {
        ::close(fd);
        if (error) {
            *error = serialOpenErrorText(path, ENOTTY);
        }
        return false;
    }
    // Exclusive mode is requested, but a device that answers ENOTTY or EINVAL is still accepted
    // without it; any other error fails the open.
    if (ioctl(fd, TIOCEXCL) != 0 && errno != ENOTTY && errno != EINVAL) {
        const int e = errno;
        ::close(fd);
        if (error) {
            *error = serialOpenErrorText(path, e);
        }
        return false;
    }
    if (const int e = termios2::configureRaw(fd, baud); e != 0) {
        ::close(fd);
        if (error) {
            *error = serialOpenErrorText(path, e);
        }
        return false;
    }
    releaseModemLines(fd);
    // Bytes left from before the open are discarded, and the port is marked unsettled so the link
    // settles the line before it sends.
    tcflush(fd, TCIOFLUSH);
    fd_ = fd;
    unsettled_ = true;
    return true;
}

void TermiosSerialPort::close() {
    if (fd_ >= 0) {
        // Exclusive use is released before the descriptor is closed; a closed port is left as it
        // is, so close may be called twice.
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
}

bool TermiosSerialPort::setBaudRate(int baud) {
    if (baud <= 0) {
        return false;
    }
    // A closed port only stores the rate; an open one keeps its old rate when the driver refuses.
    if (fd_ >= 0 && termios2::setSpeed(fd_, baud) != 0) {
        return false;
    }
    // Only a real change on an open port marks it unsettled; setting the same rate again leaves
    // the mark as it was.
    if (fd_ >= 0 && baud != baud_) {
        unsettled_ = true;
    }
    baud_ = baud;
    return true;
}

bool TermiosSerialPort::setTimeouts(const SerialTimeouts& timeouts) {
    // All five values are checked before any is stored, so a refused record leaves the previous
    // one in force.
    if (timeouts.readInterval < 0 || timeouts.readTotalMultiplier < 0 ||
        timeouts.readTotalConstant < 0 || timeouts.writeTotalMultiplier < 0 ||
        timeouts.writeTotalConstant < 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(timeoutsMutex_);
    timeouts_ = timeouts;
    return true;
}

SerialTimeouts TermiosSerialPort::timeouts() const {
    std::lock_guard<std::mutex> lock(timeoutsMutex_);
    return timeouts_;
}

bool TermiosSerialPort::purge() {
    if (fd_ < 0) {
        return false;
    }
    return tcflush(fd_, TCIOFLUSH) == 0;
}

int TermiosSerialPort::write(const uint8_t* data, int count) {
    if (fd_ < 0 || count <= 0) {
        return 0;
    }
    // With the default time-outs, writing 8 bytes may take 20 * 8 + 20 = 180 ms before the loop
    // gives up.
    const SerialTimeouts t = timeouts();
    const int64_t deadline =
        nowNs() +
        (static_cast<int64_t>(t.writeTotalMultiplier) * count + t.writeTotalConstant) * kNsPerMs;
    int done = 0;
    while (done < count) {
        const ssize_t r = ::write(fd_, data + done, static_cast<size_t>(count - done));
        if (r > 0) {
            done += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) {
            continue;
        }
        // EAGAIN or a zero result means the driver buffer is full, and the loop waits for room;
        // any other error ends the write with the count so far.
        if (r < 0 && errno != EAGAIN) {
            break;
        }
        const short ev = waitFor(fd_, POLLOUT, deadline);
        if ((ev & POLLOUT) == 0 || (ev & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            break;
        }
    }
    return done;
}

int TermiosSerialPort::read(uint8_t* data, int count) {
    if (fd_ < 0 || count <= 0) {
        return 0;
    }
    const SerialTimeouts t = timeouts();
    const int64_t start = nowNs();
    const int64_t totalDeadline =
        start +
        (static_cast<int64_t>(t.readTotalMultiplier) * count + t.readTotalConstant) * kNsPerMs;
    const int64_t interval = static_cast<int64_t>(t.readInterval) * kNsPerMs;
    int got = 0;
    int64_t lastByte = 0;
    bool hungUp = false;
    for (;;) {
        // With VMIN 0 an empty line reads as 0 bytes rather than EAGAIN.
        const ssize_t r = ::read(fd_, data + got, static_cast<size_t>(count - got));
        if (r > 0) {
            got += static_cast<int>(r);
            if (got == count) {
                return got;
            }
            // The interval is measured from the last read that brought bytes, since the deadline
            // below restarts from it.
            lastByte = nowNs();
            continue;
        }
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if ((r < 0 && errno != EAGAIN) || hungUp) {
            return got;  // the device is gone
        }
        // Before the first byte only the total limit applies; after it, the earlier of the total
        // limit and the interval limit applies.
        int64_t deadline = totalDeadline;
        if (got > 0) {
            // "More than the interval": a byte arriving exactly at the limit still counts.
            deadline = std::min(deadline, lastByte + interval + 1);
        }
        const short ev = waitFor(fd_, POLLIN, deadline);
        // A time-out, a ppoll error or an invalid descriptor ends the read with the bytes received
        // so far.
        if (ev == 0 || (ev & POLLNVAL) != 0) {
            return got;
        }
        // A hang-up may still leave bytes to read; the next empty read ends the call.
        hungUp = (ev & (POLLHUP | POLLERR)) != 0;
    }
}

int TermiosSerialPort::readWaiting(uint8_t* data, int max) {
    if (fd_ < 0 || max <= 0) {
        return 0;
    }
    int got = 0;
    // Reads until the driver has nothing more or max bytes are taken, and never waits.
    while (got < max) {
        // Non-blocking with VMIN 0: an empty line reads as 0 bytes (or EAGAIN).
        const ssize_t r = ::read(fd_, data + got, static_cast<size_t>(max - got));
        if (r > 0) {
            got += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) {
            continue;
        }
        break;
    }
    return got;
}

int TermiosSerialPort::settle(int quietMs, int limitMs) {
    // The mark is cleared first, so even a closed port counts as settled.
    unsettled_ = false;
    if (fd_ < 0) {
        return 0;
    }
    // Negative times count as zero. The quiet wait restarts after every chunk of bytes, so with
    // quiet 50 ms a line that stops talking at 300 ms returns at about 350 ms, unless the limit
    // ends it first.
    const int64_t limit = nowNs() + static_cast<int64_t>(std::max(limitMs, 0)) * kNsPerMs;
    const int64_t quiet = static_cast<int64_t>(std::max(quietMs, 0)) * kNsPerMs;
    // Bytes are thrown away in chunks of up to 256 per read.
    uint8_t sink[256];
    int thrown = 0;
    for (;;) {
        const ssize_t r = ::read(fd_, sink, sizeof sink);
        if (r > 0) {
            thrown += static_cast<int>(r);
            if (nowNs() >= limit) {
                return thrown;  // the line does not fall quiet; the link sends anyway
            }
            continue;
        }
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0 && errno != EAGAIN) {
            return thrown;
        }
        // Quiet from now on until a byte comes: wait for one at most the quiet time.
        const int64_t deadline = std::min(nowNs() + quiet, limit);
        const short ev = waitFor(fd_, POLLIN, deadline);
        // A time-out (the line was quiet long enough or the limit passed), an error or a hang-up
        // ends the settle.
        if ((ev & POLLIN) == 0 || (ev & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return thrown;
        }
    }
}

}  // namespace tevra
