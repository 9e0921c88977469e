/*
 * Produces the sample stream a 0x18 or 0x19 wave-start frame asks for. startWave parses the
 * request into stream_, and queueStream turns samples into pending output, either one chunk at a
 * time whenever the output queue is empty or one sample per step on a paced timeline. Each
 * sample's words come from bound signals or RAM at a sample index. Stream faults can drop every
 * Nth byte, halt after N samples or stall the output at a byte offset. Each finished or aborted
 * stream goes into a bounded record list, which waveRecords reports together with the live one.
 */
#include <algorithm>

#include "SimulatedDrive.h"
#include "SimulatedDriveInternal.h"

// The sample stream after a wave-start frame, and the signals it is made of.

namespace tevra::sim {

using detail::kMaxQueuedSamples;
using detail::Lock;
using detail::nowNs;
using detail::wordAt;

namespace {

// Past this many records, the oldest is dropped.
constexpr size_t kMaxRecords = 1'000;
// Unpaced streams are written in chunks of about this many bytes.
constexpr int kStreamChunkBytes = 512;
// Paced streams: how far behind the drive may fall before it starts its timing afresh.
constexpr int64_t kStreamResyncNs = 20'000'000;

// Modes 0x20, 0x21 and 0x22 take 1, 2 and 4 words per sample; any other mode gives 0 and the
// request is ignored.
int wordsPerSampleOfMode(uint8_t mode) {
    switch (mode) {
        case 0x20:
            return 1;
        case 0x21:
            return 2;
        case 0x22:
            return 4;
        default:
            return 0;
    }
}

}  // namespace

void SimulatedDrive::startWave(const uint8_t* f, int length, int64_t arrivalNs) {
    const uint8_t command = f[3];
    // A 0x18 frame is 20 bytes with four slots, a 0x19 frame is 14 bytes with two; slot words
    // start at byte 7, 3 bytes apart.
    if ((command == 0x18 && length != 20) || (command == 0x19 && length != 14)) {
        return;
    }
    const int words = wordsPerSampleOfMode(f[4]);
    if (words == 0) {
        return;
    }
    WaveRecord rec;
    rec.command = command;
    rec.mode = f[4];
    rec.sampleCount = wordAt(f + 5);
    rec.wordsPerSample = words;
    const int slotCount = command == 0x18 ? 4 : 2;
    for (int i = 0; i < slotCount; ++i) {
        rec.slots[static_cast<size_t>(i)] = wordAt(f + 7 + 3 * i);
    }
    int64_t start = arrivalNs;
    // Baud pacing sends one sample per its transfer time, two bytes per word: 2 words take 4 byte
    // times. The first sample waits for the request to finish arriving and for the line to be
    // free. Sample-period pacing can only lengthen the step.
    if (streamPaced()) {
        int64_t step = 0;
        if (config_.paceToBaud) {
            step = 2 * words * byteNs();
            start = std::max(arrivalNs + length * byteNs(), lineFreeNs_);
        }
        if (config_.streamAtSamplePeriod) {
            step = std::max(step, std::max<int64_t>(1, config_.samplePeriodNs));
        }
        rec.sampleStepNs = std::max<int64_t>(1, step);
        // Paced streams start at the live sample index; unpaced ones carry on from where the last
        // unpaced stream stopped.
        rec.firstSampleIndex = liveIndexLocked();
        streamNextDueNs_ = start + rec.sampleStepNs;
    } else {
        rec.firstSampleIndex = nextSampleIndex_;
    }
    stream_ = rec;
    recordBytesQueued_ = 0;
    // A request for zero samples is recorded at once as a finished stream.
    streaming_ = rec.sampleCount > 0;
    if (!streaming_) {
        endStream(false);
    }
}

void SimulatedDrive::endStream(bool aborted) {
    stream_.aborted = aborted;
    records_.push_back(stream_);
    if (records_.size() > kMaxRecords) {
        records_.pop_front();
    }
    streaming_ = false;
}

void SimulatedDrive::dropStreamOutput() {
    // The item at the front may be part-sent; its offset is reset because it is about to be
    // removed.
    if (!output_.empty() && output_.front().stream) {
        outputOffset_ = 0;
    }
    std::erase_if(output_, [](const Pending& p) { return p.stream; });
}

// Words go out low byte first. streamBytesSent_ counts dropped bytes too, so with a drop every 3
// bytes the 3rd, 6th and 9th bytes are left out.
void SimulatedDrive::appendSample(QByteArray& out) {
    const uint64_t n = stream_.sampleIndex(stream_.samplesSent);
    for (int k = 0; k < stream_.wordsPerSample; ++k) {
        const uint16_t w = sampleWordLocked(stream_.slots[static_cast<size_t>(k)], n);
        for (const uint8_t b : {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)}) {
            ++streamBytesSent_;
            if (streamDropEvery_ > 0 && streamBytesSent_ % streamDropEvery_ == 0) {
                continue;
            }
            out.append(static_cast<char>(b));
        }
    }
    ++stream_.samplesSent;
}

bool SimulatedDrive::streamHalted() const {
    // A negative setting never halts.
    return streamHaltAfter_ >= 0 && stream_.samplesSent >= static_cast<uint32_t>(streamHaltAfter_);
}

void SimulatedDrive::queueStream(int64_t now) {
    if (!streaming_) {
        return;
    }
    const int sampleBytes = 2 * stream_.wordsPerSample;
    if (!streamPaced()) {
        // As fast as the line allows: a chunk whenever the previous one is out.
        if (!output_.empty()) {
            return;
        }
        // At 8 bytes per sample (4 words) a chunk holds 64 samples; at least one sample even if it
        // is larger than the chunk.
        const int samples = std::max(1, kStreamChunkBytes / sampleBytes);
        QByteArray chunk;
        chunk.reserve(samples * sampleBytes);
        for (int s = 0; s < samples && stream_.samplesSent < stream_.sampleCount && !streamHalted();
             ++s) {
            appendSample(chunk);
        }
        // Lets the next unpaced stream continue the sample sequence.
        nextSampleIndex_ = stream_.firstSampleIndex + stream_.samplesSent;
        if (!chunk.isEmpty()) {
            queueStreamBytes(chunk, now);
        }
    } else {
        // Every sample whose time has come, each due one step after the one before. A
        // drive that fell far behind (nobody reading) starts its timing afresh.
        if (streamNextDueNs_ < now - kStreamResyncNs) {
            // Without this, a long gap would release every overdue sample at once.
            streamNextDueNs_ = now;
        }
        while (streamNextDueNs_ <= now && output_.size() < kMaxQueuedSamples &&
               stream_.samplesSent < stream_.sampleCount && !streamHalted()) {
            QByteArray sample;
            appendSample(sample);
            if (!sample.isEmpty()) {
                queueStreamBytes(sample, streamNextDueNs_);
            }
            streamNextDueNs_ += stream_.sampleStepNs;
        }
        // Marks the line busy until the last queued sample's time, so the next paced stream starts
        // after it.
        lineFreeNs_ = std::max(lineFreeNs_, streamNextDueNs_ - stream_.sampleStepNs);
    }
    if (stream_.samplesSent >= stream_.sampleCount || streamHalted()) {
        endStream(false);  // the last sample is queued, or the drive falls silent
    }
}

// The stall offset counts bytes of the current record, which startWave resets. If it falls inside
// this piece, the piece is split: the head keeps its due time and the rest is delayed by the
// stall. Stall after 10 bytes with 8-byte samples: the second sample goes out as 2 bytes on time
// and 6 bytes later, and paced timing shifts by the same delay.
void SimulatedDrive::queueStreamBytes(const QByteArray& bytes, int64_t due) {
    const int64_t at = streamStallAfter_;
    const int64_t first = recordBytesQueued_;
    recordBytesQueued_ += bytes.size();
    // An unset stall of -1 is always below first, so the bytes go out whole.
    if (at < first || at >= recordBytesQueued_) {
        output_.push_back({bytes, due, true});
        return;
    }
    const int64_t stallNs = static_cast<int64_t>(streamStallMs_) * 1'000'000;
    const qsizetype head = static_cast<qsizetype>(at - first);
    if (head > 0) {
        output_.push_back({bytes.left(head), due, true});
    }
    output_.push_back({bytes.mid(head), due + stallNs, false});
    if (streamPaced()) {
        streamNextDueNs_ += stallNs;
    }
}

uint64_t SimulatedDrive::liveIndexLocked() const {
    if (frozenIndex_) {
        return *frozenIndex_;
    }
    // With no start time the index stays 0; otherwise it is elapsed time over the sample period,
    // so 2.5 ms at a 1 ms period gives index 2.
    const int64_t since = startNs_ > 0 ? nowNs() - startNs_ : 0;
    return static_cast<uint64_t>(since / std::max<int64_t>(1, config_.samplePeriodNs));
}

uint16_t SimulatedDrive::sampleWordLocked(uint16_t address, uint64_t n) const {
    if (auto w = signals_.word(address, n, ram_.data())) {
        return *w;
    }
    return ram_[address];
}

// ----- signals and stream state -----

void SimulatedDrive::bindSignal(uint16_t address, const SignalSpec& spec) {
    Lock lock(mutex_);
    signals_.bind(address, spec);
}

void SimulatedDrive::unbindSignal(uint16_t address) {
    Lock lock(mutex_);
    signals_.unbind(address);
}

SignalGenerators SimulatedDrive::signalBindings() const {
    Lock lock(mutex_);
    return signals_;
}

uint16_t SimulatedDrive::sampleWord(uint16_t address, uint64_t n) const {
    Lock lock(mutex_);
    return sampleWordLocked(address, n);
}

uint64_t SimulatedDrive::liveSampleIndex() const {
    Lock lock(mutex_);
    return liveIndexLocked();
}

// k is clamped to 0..3, the slot range.
uint16_t SimulatedDrive::recordWord(const WaveRecord& record, uint32_t i, int k) const {
    Lock lock(mutex_);
    return sampleWordLocked(record.slots[static_cast<size_t>(std::clamp(k, 0, 3))],
                            record.sampleIndex(i));
}

void SimulatedDrive::freezeLiveSampleIndex(std::optional<uint64_t> index) {
    Lock lock(mutex_);
    frozenIndex_ = index;
}

uint64_t SimulatedDrive::nextStreamSampleIndex() const {
    Lock lock(mutex_);
    return nextSampleIndex_;
}

void SimulatedDrive::setStreamByteDrop(int everyBytes) {
    Lock lock(mutex_);
    // Zero or a negative value turns byte dropping off.
    streamDropEvery_ = std::max(0, everyBytes);
}

void SimulatedDrive::setStreamHaltAfter(int samples) {
    Lock lock(mutex_);
    streamHaltAfter_ = samples < 0 ? -1 : samples;
}

void SimulatedDrive::setStreamStall(int afterBytes, int ms) {
    Lock lock(mutex_);
    streamStallAfter_ = afterBytes < 0 ? -1 : afterBytes;
    streamStallMs_ = std::max(0, ms);
}

std::vector<WaveRecord> SimulatedDrive::waveRecords() const {
    Lock lock(mutex_);
    std::vector<WaveRecord> all(records_.begin(), records_.end());
    // The live stream is included with its samples sent so far.
    if (streaming_) {
        all.push_back(stream_);
    }
    return all;
}

}  // namespace tevra::sim
