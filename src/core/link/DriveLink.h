#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "link/CommunicationProtocol.h"
#include "link/SerialPort.h"
#include "link/WriteRecord.h"

namespace tevra {

// Receives the failure of ReadWordReported; the window implements it with an error box.
class ReadFailureReporter {
  public:
    virtual ~ReadFailureReporter() = default;
    // text: "读取参数失败，参数号: " followed by the address in hexadecimal; caption "错误".
    virtual void reportReadFailure(const QString& text, const QString& caption) = 0;
};

// The one drive link of the program: the serial port, the transaction object, the
// connection state (connected flag, current station) and the program-wide link error
// policy (LinkFailureCount with its two limits). Owned by the application and passed to
// every page, dialog and the capture thread.
class DriveLink {
  public:
    explicit DriveLink(std::unique_ptr<SerialPort> port);
    ~DriveLink();
    DriveLink(const DriveLink&) = delete;
    DriveLink& operator=(const DriveLink&) = delete;

    SerialPort& port() { return *port_; }
    TCommunicationProtocol& protocol() { return protocol_; }

    bool isConnected() const { return connected_.load(); }
    // A new connection forgets the drive identity of the write record.
    void setConnected(bool connected);
    uint8_t station() const { return station_.load(); }
    void setStation(uint8_t station) { station_.store(station); }

    // Consecutive link failures, shared by the scheduler's probe, the parameter page's
    // status read, the register page and the capture thread.
    std::atomic<int32_t> LinkFailureCount{0};
    // edtCommErrMax and edtWaveCommErrMax of the Options dialog.
    std::atomic<int32_t> commErrMax{10};
    std::atomic<int32_t> waveCommErrMax{100};

    // Transactions at the current station.
    bool ReadWord(uint32_t address, uint16_t& value);
    bool WriteWord(uint32_t address, uint16_t value);
    bool ReadDWord(uint32_t address, uint32_t& value);
    bool WriteDWord(uint32_t address, uint32_t value);
    bool ReadEepromWord(uint32_t byteAddress, uint16_t& value);
    bool WriteEepromWord(uint32_t byteAddress, uint16_t value);
    bool ReadEepromByte(uint32_t byteAddress, uint16_t& value);
    bool ReadInfoString(uint8_t code, QString& text);
    bool SendControlCode(uint8_t code);
    bool LinkProbe();
    // ReadWord at the current station; on failure reports
    // "读取参数失败，参数号: " + hex address (at least two digits) with caption "错误".
    bool ReadWordReported(uint32_t address, uint16_t& value, ReadFailureReporter& reporter);

    // The write record: every transaction that changes the drive (WriteWord, WriteDWord,
    // WriteEepromWord, SendControlCode), whoever sends it, is appended to it with the
    // drive's identity, the requester and the outcome. No record, no recording.
    void setWriteRecord(std::shared_ptr<WriteRecord> record);
    WriteRecord* writeRecord() const { return record_.get(); }

    // Who asks for a write. A RequesterScope names it for a block (a command, an action);
    // outside any scope the source is asked at each write (the windows name the page or
    // window the user works in); without either the requester is empty.
    void setRequesterSource(std::function<QString()> source);
    class RequesterScope {
      public:
        RequesterScope(DriveLink& link, const QString& requester);
        ~RequesterScope();
        RequesterScope(const RequesterScope&) = delete;
        RequesterScope& operator=(const RequesterScope&) = delete;

      private:
        DriveLink& link_;
        QString previous_;
        bool hadPrevious_;
    };
    QString requester() const;

    // The identity recorded with each write: the drive information number and the serial
    // number, as the connection reads them. When a write is recorded before any identity
    // is known (a command-line run), the two are read first, once per connection.
    void setDriveIdentity(const QString& informationNumber, const QString& serialNumber);

  private:
    bool recordWrite(const QString& transaction, const QString& address, const QString& value,
                     bool ok);
    void readIdentityForRecord();

    std::unique_ptr<SerialPort> port_;
    TCommunicationProtocol protocol_;
    std::atomic<bool> connected_{false};
    std::atomic<uint8_t> station_{0};

    std::shared_ptr<WriteRecord> record_;
    mutable std::mutex recordMutex_;
    std::function<QString()> requesterSource_;
    QString scopedRequester_;
    bool inScope_ = false;
    bool identityKnown_ = false;
    bool readingIdentity_ = false;
    QString informationNumber_;
    QString serialNumber_;
};

// The drive's serial number as eight hexadecimal digits: the low and high byte of the
// EEPROM word at 0x520, then of the word at 0x522. Nothing when a read fails.
std::optional<QString> ReadSerialNumberText(DriveLink& link);
// The drive information number: EEPROM bytes 0x500..0x51D, 0x00FF read as a blank,
// trimmed. Nothing when a read fails.
std::optional<QString> ReadInformationNumberText(DriveLink& link);

}  // namespace tevra
