/*
 * Converts write-record entries to and from tab-separated lines, reads the record file, filters
 * and groups its entries, and appends entries to the file. For writing, WriteRecordLine builds a
 * line, and append encodes it as GBK with CR LF and writes it through one O_APPEND descriptor per
 * entry, under a mutex that also guards lastError_. Reading goes the other way: ReadWriteRecord
 * supplies the bytes, ParseWriteRecord splits them into lines and ParseWriteRecordLine splits each
 * line into fields. FilterWriteRecord and RecordedDrives work only on entries already parsed.
 */
#include "link/WriteRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "shell/ProgramFolders.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

// The number of fields in WriteRecordEntry, in the order both the line builder and the parser list
// them.
constexpr int kFieldCount = 8;

QString oneLine(QString field) {
    // Most fields hold none: they are kept as they are, without a copy.
    if (!field.contains(u'\t') && !field.contains(u'\r') && !field.contains(u'\n')) {
        return field;
    }
    // Each tab, CR or LF becomes a blank, one for one, so the field keeps its length.
    for (QChar& c : field) {
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            c = u' ';
        }
    }
    return field;
}

}  // namespace

QString DriveWritesLogPath(const ProgramFolders& folders) {
    return folders.programPath(QStringLiteral("Log\\DriveWrites.log"));
}

QString WriteRecordLine(const WriteRecordEntry& e) {
    const QString fields[kFieldCount] = {
        e.time,        e.informationNumber, e.serialNumber, e.requester,
        e.transaction, e.address,           e.value,        e.outcome};
    // Seven tabs between eight fields plus the field lengths; since oneLine keeps lengths, the
    // reserve is exact.
    qsizetype size = kFieldCount - 1;
    for (const QString& f : fields) {
        size += f.size();
    }
    QString line;
    line.reserve(size);
    for (int i = 0; i < kFieldCount; ++i) {
        if (i > 0) {
            line += u'\t';
        }
        line += oneLine(fields[i]);
    }
    return line;
}

std::optional<WriteRecordEntry> ParseWriteRecordLine(const QString& line) {
    // A line of only blanks is skipped, not read as an entry of empty fields.
    if (QStringView(line).trimmed().isEmpty()) {
        return std::nullopt;
    }
    // The fields between the tabs, each a string of its own; the fields after the eighth
    // are never copied.
    WriteRecordEntry e;
    QString* const fields[kFieldCount] = {
        &e.time,        &e.informationNumber, &e.serialNumber, &e.requester,
        &e.transaction, &e.address,           &e.value,        &e.outcome};
    const QStringView text(line);
    qsizetype start = 0;
    for (QString* field : fields) {
        const qsizetype tab = text.indexOf(u'\t', start);
        *field = text.sliced(start, (tab < 0 ? text.size() : tab) - start).toString();
        if (tab < 0) {
            break;
        }
        start = tab + 1;
    }
    return e;
}

std::vector<WriteRecordEntry> ParseWriteRecord(const QByteArray& bytes) {
    std::vector<WriteRecordEntry> entries;
    // Room for one entry a line, up to a few thousand: a file of empty lines reserves little.
    entries.reserve(size_t(std::min<qsizetype>(bytes.count('\n') + 1, 4096)));
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) {
            end = bytes.size();
        }
        qsizetype stop = end;
        // One CR before the LF is cut, so CR LF and bare LF lines parse alike.
        if (stop > start && bytes.at(stop - 1) == '\r') {
            --stop;
        }
        // The line points into bytes without a copy and is decoded at once, while bytes is still
        // alive.
        const QByteArray line = QByteArray::fromRawData(bytes.constData() + start, stop - start);
        if (auto e = ParseWriteRecordLine(fromGbk(line))) {
            entries.push_back(std::move(*e));
        }
        // A final LF moves start to the end of the data and ends the loop, so it adds no empty
        // line.
        start = end + 1;
    }
    return entries;
}

std::optional<std::vector<WriteRecordEntry>> ReadWriteRecord(const QString& path, QString* error) {
    QFile f(path);
    if (!f.exists()) {
        // A missing file gives an empty list; only a file that exists but cannot be opened gives
        // nothing.
        return std::vector<WriteRecordEntry>{};
    }
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) {
            *error = f.errorString();
        }
        return std::nullopt;
    }
    return ParseWriteRecord(f.readAll());
}

std::vector<WriteRecordEntry> FilterWriteRecord(const std::vector<WriteRecordEntry>& entries,
                                                const QString& serialNumber) {
    const QString wanted = serialNumber.trimmed();
    if (wanted.isEmpty()) {
        // A serial of only blanks also keeps every entry, since it is trimmed first.
        return entries;
    }
    std::vector<WriteRecordEntry> kept;
    for (const WriteRecordEntry& e : entries) {
        if (e.serialNumber.trimmed().compare(wanted, Qt::CaseInsensitive) == 0) {
            kept.push_back(e);
        }
    }
    return kept;
}

std::vector<RecordedDrive> RecordedDrives(const std::vector<WriteRecordEntry>& entries) {
    std::vector<RecordedDrive> drives;
    for (const WriteRecordEntry& e : entries) {
        const QString serial = e.serialNumber.trimmed();
        // A linear search compares each entry with every drive found so far; entries with an empty
        // serial collect under one drive with an empty serial.
        auto it = std::find_if(drives.begin(), drives.end(), [&](const RecordedDrive& d) {
            return d.serialNumber.compare(serial, Qt::CaseInsensitive) == 0;
        });
        if (it == drives.end()) {
            drives.push_back({serial, e.informationNumber.trimmed()});
        } else {
            // A later entry overwrites the information number, so entries S with "A" and then S
            // with "B" give drive S the number "B".
            it->informationNumber = e.informationNumber.trimmed();
        }
    }
    return drives;
}

WriteRecord::WriteRecord(QString path) : path_(std::move(path)) {}

bool WriteRecord::append(const WriteRecordEntry& entry) {
    // The line is encoded before the lock is taken, so only the file work is serialised.
    const QByteArray line = toGbk(WriteRecordLine(entry)) + "\r\n";
    std::lock_guard<std::mutex> lock(mutex_);
    const QString folder = QFileInfo(path_).absolutePath();
    // The folder is made on every append, so a folder removed while the program runs is created
    // again.
    if (!QDir().mkpath(folder)) {
        lastError_ = QStringLiteral("cannot create %1").arg(folder);
        return false;
    }
    const QByteArray name = QFile::encodeName(path_);
    // One write with O_APPEND puts the whole line at the end even when another program
    // appends at the same time; closing hands it to the system before the next transaction.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        lastError_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char* at = line.constData();
    qsizetype left = line.size();
    bool ok = true;
    // A short write continues from where it stopped and EINTR retries; a result of zero counts as
    // failure, so the loop cannot spin.
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            lastError_ = QString::fromLocal8Bit(std::strerror(errno));
            ok = false;
            break;
        }
        at += n;
        left -= n;
    }
    ::close(fd);
    if (ok) {
        // A success clears the previous error, so lastError is empty unless the latest append
        // failed.
        lastError_.clear();
    }
    return ok;
}

QString WriteRecord::lastError() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lastError_;
}

}  // namespace tevra
