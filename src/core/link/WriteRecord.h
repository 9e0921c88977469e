#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>
#include <vector>

namespace tevra {

class ProgramFolders;

// One write to a drive as the write record keeps it: one line of Log/DriveWrites.log,
// tab-separated, in this order.
struct WriteRecordEntry {
    QString time;               // local time "yyyy-MM-dd HH:mm:ss.zzz"
    QString informationNumber;  // the drive information number (EEPROM bytes 0x500..0x51D)
    QString serialNumber;       // eight hexadecimal digits (EEPROM words 0x520, 0x522)
    QString requester;          // the page, window or command that asked for the write
    QString transaction;        // WriteWord, WriteDWord, WriteEepromWord, SendControlCode
    QString address;            // hexadecimal, at least two digits (the code of a control code)
    QString value;              // decimal, as sent; empty for a control code
    QString outcome;            // "成功" or "失败 (ErrorCount n)"

    bool operator==(const WriteRecordEntry&) const = default;
};

// "Log\DriveWrites.log" in the program folder.
QString DriveWritesLogPath(const ProgramFolders& folders);

// The line of an entry, without its line end. Tabs and line breaks inside a field become
// blanks, so every entry stays one line of eight fields.
QString WriteRecordLine(const WriteRecordEntry& entry);
// An entry from a line (without its line end); a line with fewer fields leaves the rest
// empty, extra fields are ignored. Nothing for an empty line.
std::optional<WriteRecordEntry> ParseWriteRecordLine(const QString& line);

// The entries of a record file's bytes (GBK, CR LF; a last line without its end is kept).
std::vector<WriteRecordEntry> ParseWriteRecord(const QByteArray& bytes);
// The entries of the record file; nothing when it cannot be read. A missing file is an
// empty record.
std::optional<std::vector<WriteRecordEntry>> ReadWriteRecord(const QString& path,
                                                             QString* error = nullptr);

// The entries of one drive: its serial number compared without regard to case and
// surrounding blanks; an empty serial keeps every entry.
std::vector<WriteRecordEntry> FilterWriteRecord(const std::vector<WriteRecordEntry>& entries,
                                                const QString& serialNumber);

// The drives named in the record, in order of first appearance: the serial number and the
// last information number recorded with it.
struct RecordedDrive {
    QString serialNumber;
    QString informationNumber;
};
std::vector<RecordedDrive> RecordedDrives(const std::vector<WriteRecordEntry>& entries);

// The append-only record file. Every entry is one GBK line with CR LF, written with one
// append to a file opened for it and closed again, so that a crash loses at most the line
// being written and another program appending to the same file never splits a line.
// Thread-safe.
class WriteRecord {
  public:
    explicit WriteRecord(QString path);

    const QString& path() const { return path_; }
    // Appends the entry (creating the folder and the file when needed); false when it
    // could not be written, with the reason in lastError().
    bool append(const WriteRecordEntry& entry);
    QString lastError() const;

  private:
    QString path_;
    mutable std::mutex mutex_;
    QString lastError_;
};

}  // namespace tevra
