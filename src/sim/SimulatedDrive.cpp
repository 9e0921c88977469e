/*
 * Runs the simulated drive on a pseudo-terminal: start opens the master and slave ends, an
 * optional symbolic link and a wake pipe, then launches one worker thread that loops over ppoll
 * until stop. Each pass locks mutex_, queues due stream samples, writes due output and works out
 * the next deadline, then waits on the master, the wake pipe and that deadline. Bytes read from
 * the master pass through onInput to the framer and handleFrame, whose replies come back through
 * queueReply with a due time. All worker state and config_ are shared with the public setters
 * under mutex_, and stop must run before the descriptors are closed, which the destructor ensures.
 */
#include "SimulatedDrive.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "SimulatedDriveInternal.h"
#include "link/TermiosBaud.h"

// The drive's life cycle, its worker loop and output queue, and its line settings. The
// stores are in DriveStores.cpp, request handling in DriveRequests.cpp, the sample stream
// in DriveStreaming.cpp.

namespace tevra::sim {

using detail::kMaxQueuedSamples;
using detail::Lock;
using detail::nowNs;

namespace {

// A partial request older than this is dropped (the client purges before every request).
constexpr int64_t kStalePartialNs = 200'000'000;

}  // namespace

// RAM starts as zero words and the EEPROM as 0xFF bytes; initialiseMemory then writes the drive's
// own contents over them.
SimulatedDrive::SimulatedDrive(SimulatedDriveConfig config)
    : config_(std::move(config)), ram_(kRamWords, 0), eeprom_(kEepromBytes, 0xFF) {
    initialiseMemory();
}

// Stops the worker before the members it uses are destroyed; stop returns at once when the drive
// never started.
SimulatedDrive::~SimulatedDrive() {
    stop();
}

// ----- life cycle -----

bool SimulatedDrive::start(QString* error) {
    // A second start while running keeps the existing terminal and thread.
    if (running()) {
        return true;
    }
    // Builds the message from errno as the failing call left it, and closes whichever terminal
    // ends are open so a later start begins with master_ and slave_ at -1.
    auto fail = [&](const QString& what) {
        if (error) {
            *error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        }
        if (master_ >= 0) {
            ::close(master_);
            master_ = -1;
        }
        if (slave_ >= 0) {
            ::close(slave_);
            slave_ = -1;
        }
        return false;
    };
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) {
        return fail(QStringLiteral("posix_openpt"));
    }
    // The slave side cannot be opened until grantpt and unlockpt have both succeeded.
    if (grantpt(master_) != 0 || unlockpt(master_) != 0) {
        return fail(QStringLiteral("unlockpt"));
    }
    char name[128] = {};
    if (ptsname_r(master_, name, sizeof name) != 0) {
        return fail(QStringLiteral("ptsname"));
    }
    terminalPath_ = QString::fromLocal8Bit(name);
    // The drive keeps the slave side open itself, so the master never sees a hang-up
    // while clients come and go, and the line settings survive between clients.
    slave_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (slave_ < 0) {
        return fail(QStringLiteral("open ") + terminalPath_);
    }
    // The slave's line is set to the configured rate before any client opens it; onInput compares
    // the rate read back from master_ against config_.baud.
    termios2::configureRaw(slave_, config_.baud);
    // The master is non-blocking, so a full terminal makes flushOutput see EAGAIN instead of
    // stalling the worker with the mutex held.
    const int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    if (!config_.linkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(config_.linkPath);
        struct stat st {};
        // An existing path that is not a symbolic link is refused with EEXIST rather than deleted;
        // an existing link is replaced.
        if (lstat(link.constData(), &st) == 0) {
            if (!S_ISLNK(st.st_mode)) {
                errno = EEXIST;
                return fail(QStringLiteral("link ") + config_.linkPath);
            }
            ::unlink(link.constData());
        }
        if (::symlink(name, link.constData()) != 0) {
            return fail(QStringLiteral("link ") + config_.linkPath);
        }
    }
    // The wake pipe lets stop end a ppoll that has no timeout.
    if (pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return fail(QStringLiteral("pipe"));
    }
    // startNs_ is the time base of the live sample index.
    startNs_ = nowNs();
    stopping_ = false;
    // The thread starts last, once every descriptor it polls is valid.
    thread_ = std::thread([this] { run(); });
    return true;
}

// Order matters: the flag is set and the worker woken and joined before any descriptor closes, so
// the loop never polls a closed descriptor.
void SimulatedDrive::stop() {
    if (!thread_.joinable()) {
        return;
    }
    stopping_ = true;
    const char c = 'x';
    // The pipe is non-blocking; if it is already full, a byte is pending and the worker wakes
    // anyway, so the result is ignored.
    [[maybe_unused]] const ssize_t w = ::write(wake_[1], &c, 1);
    thread_.join();
    ::close(wake_[0]);
    ::close(wake_[1]);
    wake_[0] = wake_[1] = -1;
    if (!config_.linkPath.isEmpty()) {
        const QByteArray link = QFile::encodeName(config_.linkPath);
        struct stat st {};
        // Only a symbolic link is removed, never a file that replaced it.
        if (lstat(link.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            ::unlink(link.constData());
        }
    }
    ::close(slave_);
    ::close(master_);
    slave_ = master_ = -1;
}

QString SimulatedDrive::devicePath() const {
    return config_.linkPath.isEmpty() ? terminalPath_ : config_.linkPath;
}

// ----- worker -----

void SimulatedDrive::run() {
    // Replies and paced samples are due to the microsecond; the default timer slack of a
    // thread would let every wait run up to 50 us late.
    prctl(PR_SET_TIMERSLACK, 1000UL, 0, 0, 0);
    uint8_t buf[4096];
    int64_t partialSince = 0;
    // stopping_ is atomic, so the loop sees stop's store without taking the mutex.
    while (!stopping_) {
        int64_t due = -1;
        bool wantWrite = false;
        bool partial = false;
        {
            Lock lock(mutex_);
            const int64_t now = nowNs();
            // queueStream runs on both sides of the flush: samples queued first can leave in this
            // pass, and the second call can queue more once written output has left output_.
            queueStream(now);
            // False means the terminal took less than was due, so the wait below asks for POLLOUT.
            if (!flushOutput(now)) {
                wantWrite = true;
            }
            queueStream(now);
            due = nextDueNs();
            partial = framer_.hasPartial();
        }
        const int64_t now = nowNs();
        // partialSince records when an unfinished request was first seen; after more than 200 ms
        // it is dropped. Example: first seen at 1.000 s, a pass at 1.201 s clears the framer.
        if (!partial) {
            partialSince = 0;
        } else if (partialSince == 0) {
            partialSince = now;
        } else if (now - partialSince > kStalePartialNs) {
            Lock lock(mutex_);
            framer_.clear();
            partialSince = 0;
            partial = false;
        }
        int64_t waitNs = -1;
        // While waiting for writability the due time is left out and POLLOUT wakes the loop; a due
        // time already past gives a zero wait.
        if (!wantWrite && due >= 0) {
            waitNs = std::max<int64_t>(0, due - now);
        }
        if (partial) {
            // The extra nanosecond lands the wake strictly past the threshold that the > test
            // needs. Example: partialSince 1.000 s, now 1.150 s gives 50 ms + 1 ns.
            const int64_t left = std::max<int64_t>(0, partialSince + kStalePartialNs - now + 1);
            waitNs = waitNs < 0 ? left : std::min(waitNs, left);
        }
        pollfd fds[2] = {{master_, static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0)), 0},
                         {wake_[0], POLLIN, 0}};
        timespec ts{};
        timespec* tsp = nullptr;
        // With no deadline the timeout stays null and ppoll blocks until input, writability or the
        // wake pipe.
        if (waitNs >= 0) {
            ts.tv_sec = static_cast<time_t>(waitNs / 1'000'000'000);
            ts.tv_nsec = static_cast<long>(waitNs % 1'000'000'000);
            tsp = &ts;
        }
        const int r = ppoll(fds, 2, tsp, nullptr);
        // EINTR just repeats the pass; any other error ends the worker, and stop still joins it.
        if (r < 0 && errno != EINTR) {
            break;
        }
        // The pipe is drained so it does not stay readable and spin the loop.
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(wake_[0], drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & POLLIN) {
            // One read takes what has arrived; poll reports anything that comes later.
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n > 0) {
                Lock lock(mutex_);
                const int64_t t = nowNs();
                onInput(buf, static_cast<int>(n), t);
                flushOutput(t);  // a reply due at once goes out before the next wait
            }
        }
    }
}

void SimulatedDrive::onInput(const uint8_t* data, int count, int64_t now) {
    // The drive hears only a line set to its own rate; anything else is noise to it.
    if (termios2::speed(master_) != config_.baud) {
        ignoredBytes_ += count;
        framer_.clear();
        return;
    }
    framer_.append(data, count);
    RequestFramer::Frame f;
    while (framer_.next(f)) {
        handleFrame(f.bytes, f.kind == RequestFramer::Kind::Modbus, now);
    }
}

void SimulatedDrive::queueReply(const QByteArray& reply, int requestLength, int64_t arrivalNs,
                                int delayMs) {
    // Unpaced, a reply is due its delay after arrival. Paced at 115200 baud (86805 ns a byte), an
    // 8-byte request at t with no delay and a free line makes a 10-byte reply due at t + 694440 +
    // 868050 ns; lineFreeNs_ then keeps the next reply from overlapping it.
    int64_t due = arrivalNs + static_cast<int64_t>(delayMs) * 1'000'000;
    if (config_.paceToBaud) {
        const int64_t b = byteNs();
        const int64_t start = std::max(
            arrivalNs + requestLength * b + static_cast<int64_t>(delayMs) * 1'000'000, lineFreeNs_);
        due = start + reply.size() * b;
        lineFreeNs_ = due;
    }
    output_.push_back({reply, due, false});
}

bool SimulatedDrive::flushOutput(int64_t now) {
    // Only the front entry is tested, so output leaves strictly in queue order; outputOffset_
    // resumes a partly written entry on the next call.
    while (!output_.empty() && output_.front().dueNs <= now) {
        const Pending& p = output_.front();
        const qsizetype left = p.bytes.size() - outputOffset_;
        const ssize_t w =
            ::write(master_, p.bytes.constData() + outputOffset_, static_cast<size_t>(left));
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            // EAGAIN reports a full terminal; any other error returns true and leaves the entry at
            // the front.
            return errno != EAGAIN;
        }
        outputOffset_ += w;
        if (outputOffset_ < p.bytes.size()) {
            return false;
        }
        output_.pop_front();
        outputOffset_ = 0;
    }
    return true;
}

int64_t SimulatedDrive::nextDueNs() const {
    int64_t due = output_.empty() ? -1 : output_.front().dueNs;
    // A paced stream adds its next sample time only while fewer than 64 entries wait in output_.
    if (streaming_ && streamPaced() && output_.size() < kMaxQueuedSamples) {
        due = due < 0 ? streamNextDueNs_ : std::min(due, streamNextDueNs_);
    }
    return due;
}

int64_t SimulatedDrive::byteNs() const {
    // Ten bit times per byte: 10^10 / baud ns, e.g. 9600 baud gives 1041666 ns; a zero rate gives
    // 0 instead of dividing by zero.
    return config_.baud > 0 ? 10'000'000'000LL / config_.baud : 0;
}

// ----- line settings -----

void SimulatedDrive::setStation(uint8_t station) {
    Lock lock(mutex_);
    config_.station = station;
}

uint8_t SimulatedDrive::station() const {
    Lock lock(mutex_);
    return config_.station;
}

void SimulatedDrive::setBaud(int baud) {
    Lock lock(mutex_);
    // Only the stored rate changes; the worker reads it under the same mutex, and bytes arriving
    // at the old rate count as ignored.
    config_.baud = baud;
}

int SimulatedDrive::baud() const {
    Lock lock(mutex_);
    return config_.baud;
}

void SimulatedDrive::setPaceToBaud(bool on) {
    Lock lock(mutex_);
    config_.paceToBaud = on;
}

void SimulatedDrive::setStreamAtSamplePeriod(bool on, int64_t samplePeriodNs) {
    Lock lock(mutex_);
    config_.streamAtSamplePeriod = on;
    // A period of zero or less keeps the previous one, so the flag alone can be switched.
    if (samplePeriodNs > 0) {
        config_.samplePeriodNs = samplePeriodNs;
    }
}

}  // namespace tevra::sim
