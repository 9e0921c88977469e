/*
 * Wraps one serial port and one protocol object so that every transaction goes to the current
 * station, and logs every drive-changing transaction to an optional write record. Each write first
 * calls readIdentityForRecord, which reads the serial and information numbers once per connection
 * when a record is set and no identity is known. It then sends the transaction, and recordWrite
 * appends an entry with that identity, the requester and the outcome. recordMutex_ guards the
 * record, the identity fields and the requester state, and it is never held across a call into the
 * port, the protocol, the requester source or the record.
 */
#include "link/DriveLink.h"

#include <QDateTime>

#include "text/Gbk.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// The serial number spans two EEPROM words: one at this byte address and one two bytes later.
constexpr uint32_t kSerialNumberAddress = 0x520;
// Information number bytes are read one at a time from first to last inclusive, 0x51D - 0x500 + 1
// = 30 bytes.
constexpr uint32_t kInfoNumberFirst = 0x500;
constexpr uint32_t kInfoNumberLast = 0x51D;

}  // namespace

DriveLink::DriveLink(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}

// Closes the port the link owns; a link built with a null port skips this.
DriveLink::~DriveLink() {
    if (port_) {
        port_->close();
    }
}

bool DriveLink::ReadWord(uint32_t address, uint16_t& value) {
    return protocol_.ReadWord(*port_, station(), address, value);
}

bool DriveLink::WriteWord(uint32_t address, uint16_t value) {
    // The identity is read before the write is sent, so the reads see the drive as it was and the
    // entry below can carry it.
    readIdentityForRecord();
    const bool ok = protocol_.WriteWord(*port_, station(), address, value);
    // The address is recorded in hexadecimal and the value in decimal; the entry is appended
    // whether the write succeeded or not.
    recordWrite(QStringLiteral("WriteWord"), hexText(address, 2), QString::number(value), ok);
    return ok;
}

bool DriveLink::ReadDWord(uint32_t address, uint32_t& value) {
    return protocol_.ReadDWord(*port_, station(), address, value);
}

bool DriveLink::WriteDWord(uint32_t address, uint32_t value) {
    readIdentityForRecord();
    const bool ok = protocol_.WriteDWord(*port_, station(), address, value);
    recordWrite(QStringLiteral("WriteDWord"), hexText(address, 2), QString::number(value), ok);
    return ok;
}

bool DriveLink::ReadEepromWord(uint32_t byteAddress, uint16_t& value) {
    return protocol_.ReadEepromWord(*port_, station(), byteAddress, value);
}

bool DriveLink::WriteEepromWord(uint32_t byteAddress, uint16_t value) {
    readIdentityForRecord();
    const bool ok = protocol_.WriteEepromWord(*port_, station(), byteAddress, value);
    recordWrite(QStringLiteral("WriteEepromWord"), hexText(byteAddress, 2), QString::number(value),
                ok);
    return ok;
}

bool DriveLink::ReadEepromByte(uint32_t byteAddress, uint16_t& value) {
    return protocol_.ReadEepromByte(*port_, station(), byteAddress, value);
}

bool DriveLink::ReadInfoString(uint8_t code, QString& text) {
    return protocol_.ReadInfoString(*port_, station(), code, text);
}

bool DriveLink::SendControlCode(uint8_t code) {
    readIdentityForRecord();
    const bool ok = protocol_.SendControlCode(*port_, station(), code);
    recordWrite(QStringLiteral("SendControlCode"), hexText(code, 2), QString(), ok);
    return ok;
}

bool DriveLink::LinkProbe() {
    return protocol_.LinkProbe(*port_, station());
}

bool DriveLink::ReadWordReported(uint32_t address, uint16_t& value, ReadFailureReporter& reporter) {
    if (ReadWord(address, value)) {
        return true;
    }
    // Only a failed read reaches the reporter; a failed read of 0x10, for example, reports the
    // fixed text followed by "10".
    reporter.reportReadFailure(QStringLiteral("读取参数失败，参数号: ") + hexText(address, 2),
                               QStringLiteral("错误"));
    return false;
}

void DriveLink::setConnected(bool connected) {
    // Identity is forgotten only on a change from disconnected to connected, so marking an already
    // connected link connected again keeps the identity and forces no new read.
    if (connected && !connected_.load()) {
        std::lock_guard<std::mutex> lock(recordMutex_);
        identityKnown_ = false;
        informationNumber_.clear();
        serialNumber_.clear();
    }
    connected_.store(connected);
}

void DriveLink::setWriteRecord(std::shared_ptr<WriteRecord> record) {
    std::lock_guard<std::mutex> lock(recordMutex_);
    record_ = std::move(record);
}

void DriveLink::setRequesterSource(std::function<QString()> source) {
    std::lock_guard<std::mutex> lock(recordMutex_);
    requesterSource_ = std::move(source);
}

DriveLink::RequesterScope::RequesterScope(DriveLink& link, const QString& requester) : link_(link) {
    std::lock_guard<std::mutex> lock(link_.recordMutex_);
    // The scope saves the requester and in-scope flag it replaces, so nested scopes restore the
    // outer name when the inner one ends, and the outermost scope returns to the source.
    previous_ = link_.scopedRequester_;
    hadPrevious_ = link_.inScope_;
    link_.scopedRequester_ = requester;
    link_.inScope_ = true;
}

DriveLink::RequesterScope::~RequesterScope() {
    std::lock_guard<std::mutex> lock(link_.recordMutex_);
    link_.scopedRequester_ = previous_;
    link_.inScope_ = hadPrevious_;
}

QString DriveLink::requester() const {
    std::function<QString()> source;
    {
        std::lock_guard<std::mutex> lock(recordMutex_);
        // A scope overrides the source; the source is copied under the lock and called after it is
        // released, so the callback runs without recordMutex_ held.
        if (inScope_) {
            return scopedRequester_;
        }
        source = requesterSource_;
    }
    return source ? source() : QString();
}

void DriveLink::setDriveIdentity(const QString& informationNumber, const QString& serialNumber) {
    std::lock_guard<std::mutex> lock(recordMutex_);
    informationNumber_ = informationNumber;
    serialNumber_ = serialNumber;
    // Marking the identity known stops readIdentityForRecord from reading it again until the next
    // new connection.
    identityKnown_ = true;
}

void DriveLink::readIdentityForRecord() {
    {
        std::lock_guard<std::mutex> lock(recordMutex_);
        // Nothing is read without a record, once the identity is known, or while another caller is
        // already reading it; such a caller records with whatever identity fields hold at that
        // moment, empty right after a new connection.
        if (!record_ || identityKnown_ || readingIdentity_) {
            return;
        }
        // The flag is set under the lock and the reads run after it is released, since they go
        // through the port and may last as long as their time-outs.
        readingIdentity_ = true;
    }
    // The reads must not change what the write's ErrorCount adds to.
    const int32_t errorCount = protocol_.ErrorCount;
    const std::optional<QString> serial = ReadSerialNumberText(*this);
    // A drive that does not give its serial number will not give the rest either.
    const std::optional<QString> info =
        serial ? ReadInformationNumberText(*this) : std::optional<QString>();
    protocol_.ErrorCount = errorCount;
    std::lock_guard<std::mutex> lock(recordMutex_);
    readingIdentity_ = false;
    // A failed read still marks the identity known, with empty text, so a drive that does not
    // answer is not asked again on every write of this connection.
    informationNumber_ = info.value_or(QString());
    serialNumber_ = serial.value_or(QString());
    identityKnown_ = true;
}

bool DriveLink::recordWrite(const QString& transaction, const QString& address,
                            const QString& value, bool ok) {
    std::shared_ptr<WriteRecord> record;
    WriteRecordEntry entry;
    {
        std::lock_guard<std::mutex> lock(recordMutex_);
        if (!record_) {
            // Without a record there is nothing to do, and this counts as success.
            return true;
        }
        record = record_;
        entry.informationNumber = informationNumber_;
        entry.serialNumber = serialNumber_;
    }
    entry.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // requester() takes recordMutex_ itself, so it is called only after the block above has
    // released it.
    entry.requester = requester();
    entry.transaction = transaction;
    entry.address = address;
    entry.value = value;
    // On failure the outcome carries the protocol's ErrorCount as it stands after the write.
    entry.outcome = ok ? QStringLiteral(u"成功")
                       : QStringLiteral(u"失败 (ErrorCount %1)").arg(protocol_.ErrorCount);
    return record->append(entry);
}

std::optional<QString> ReadSerialNumberText(DriveLink& link) {
    uint16_t low = 0;
    uint16_t high = 0;
    if (!link.ReadEepromWord(kSerialNumberAddress, low) ||
        !link.ReadEepromWord(kSerialNumberAddress + 2, high)) {
        return std::nullopt;
    }
    // Each word is split low byte first; low 0x3412 and high 0x7856, for example, give 12, 34, 56,
    // 78, that is "12345678".
    return hexText(low & 0xFF, 2) + hexText(low >> 8, 2) + hexText(high & 0xFF, 2) +
           hexText(high >> 8, 2);
}

std::optional<QString> ReadInformationNumberText(DriveLink& link) {
    QByteArray info;
    for (uint32_t address = kInfoNumberFirst; address <= kInfoNumberLast; ++address) {
        uint16_t value = 0;
        if (!link.ReadEepromByte(address, value)) {
            return std::nullopt;
        }
        // Only the low byte of each value is kept, and 0x00FF becomes a blank, so a tail of such
        // bytes vanishes in the trim: 'A', 'B' and then 28 of them give "AB".
        info += value == 0x00FF ? ' ' : static_cast<char>(value & 0xFF);
    }
    // The bytes are decoded as GBK before trimming, so multibyte characters are decoded whole.
    return trimText(fromGbk(info));
}

}  // namespace tevra
