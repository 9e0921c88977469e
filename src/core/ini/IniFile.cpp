#include "ini/IniFile.h"

#include <QFileInfo>
#include <QHashFunctions>
#include <QVarLengthArray>

#include <algorithm>

#include "text/Gbk.h"
#include "text/Numbers.h"
#include "text/TextFile.h"
#include "text/TextUtil.h"

namespace tevra {
namespace {

// The section name of a header line "[name]", or no value for other lines.
std::optional<QString> headerName(const QString& trimmed) {
    if (!trimmed.startsWith(u'[')) {
        return std::nullopt;
    }
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) {
        return std::nullopt;
    }
    return trimText(QStringView(trimmed).mid(1, close - 1));
}

struct KeyValue {
    QString key;
    QString value;
};

std::optional<KeyValue> keyValue(const QString& trimmed) {
    if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
        return std::nullopt;
    }
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq < 0) {
        return std::nullopt;
    }
    return KeyValue{trimText(QStringView(trimmed).left(eq)),
                    trimText(QStringView(trimmed).mid(eq + 1))};
}

QString decodeLine(QByteArrayView raw) {
    return trimText(fromGbk(raw.toByteArray()));
}

// Marks a line held in edits_.
constexpr uint32_t kEdited = 0x8000'0000u;
static_assert(IniFile::kMaxBytes < qsizetype(kEdited));

bool isBlank(char c) {
    return uchar(c) <= 32;
}

QByteArrayView trimBytes(QByteArrayView b) {
    qsizetype begin = 0;
    qsizetype end = b.size();
    while (begin < end && isBlank(b[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(b[end - 1])) {
        --end;
    }
    return b.sliced(begin, end - begin);
}

bool isAsciiBytes(QByteArrayView b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
}

size_t hashSeed() {
    static const size_t seed = QHashSeed::globalSeed();
    return seed;
}

// Hash of a name folded as the case-insensitive comparison folds it (code point by code
// point), so that names equal without regard to case hash alike.
uint64_t nameHash(QStringView name) {
    QVarLengthArray<char16_t, 128> folded;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i].unicode(), name[i + 1].unicode());
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            folded.append(QChar::highSurrogate(c));
            folded.append(QChar::lowSurrogate(c));
        } else {
            folded.append(char16_t(c));
        }
    }
    return qHash(QStringView(folded.data(), folded.size()), hashSeed());
}

// The same for a name in ASCII bytes, without decoding it.
uint64_t asciiNameHash(QByteArrayView name) {
    QVarLengthArray<char16_t, 128> folded;
    for (char c : name) {
        folded.append(c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : char16_t(uchar(c)));
    }
    return qHash(QStringView(folded.data(), folded.size()), hashSeed());
}

enum class LineKind { Other, Header, Key };

struct Classified {
    LineKind kind = LineKind::Other;
    uint64_t hash = 0;  // of the section or key name
};

// What a line is, by the same rules as headerName and keyValue on its decoded text. Only
// lines that start with "[" or hold "=" can be either, and those in ASCII are read without
// decoding ("=" and ";" never occur inside a GBK character; "[" and "]" may, so other
// lines are decoded).
Classified classify(QByteArrayView raw) {
    const QByteArrayView t = trimBytes(raw);
    if (t.isEmpty() || t.front() == ';') {
        return {};
    }
    const bool bracket = t.front() == '[';
    const qsizetype eq = t.indexOf('=');
    if (!bracket && eq < 0) {
        return {};
    }
    if (isAsciiBytes(t)) {
        if (bracket) {
            if (const qsizetype close = t.indexOf(']'); close >= 0) {
                return {LineKind::Header, asciiNameHash(trimBytes(t.sliced(1, close - 1)))};
            }
        }
        if (eq < 0) {
            return {};
        }
        return {LineKind::Key, asciiNameHash(trimBytes(t.first(eq)))};
    }
    const QString text = decodeLine(raw);
    if (auto name = headerName(text)) {
        return {LineKind::Header, nameHash(*name)};
    }
    if (auto kv = keyValue(text)) {
        return {LineKind::Key, nameHash(kv->key)};
    }
    return {};
}

}  // namespace

IniFile::IniFile(const QString& path) : path_(path) {
    const QFileInfo info(path);
    if (info.isFile() && info.size() > kMaxBytes) {
        return;  // refused: reads as missing
    }
    if (auto bytes = readFileBytes(path); bytes && bytes->size() <= kMaxBytes) {
        exists_ = true;
        parse(*bytes);
    }
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile f;
    if (bytes.size() <= kMaxBytes) {
        f.exists_ = true;
        f.parse(bytes);
    }
    return f;
}

IniFile::NameEntry IniFile::entry(uint64_t hash, uint32_t at) {
    return NameEntry{uint32_t(hash >> 32), uint32_t(hash), at};
}

void IniFile::parse(const QByteArray& bytes) {
    bytes_ = bytes;
    edits_.clear();
    lines_.clear();
    const char* d = bytes_.constData();
    const qsizetype n = bytes_.size();
    // Counted first, so that the offsets take no more room than they need.
    size_t count = 0;
    for (qsizetype i = 0; i < n; ++i) {
        count += d[i] == '\n' || (d[i] == '\r' && (i + 1 == n || d[i + 1] != '\n'));
    }
    lines_.reserve(count + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        if (c == '\r' || c == '\n') {
            lines_.push_back(uint32_t(start));
            if (c == '\r' && i + 1 < n && d[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < n) {
        lines_.push_back(uint32_t(start));
    }
    rebuildIndex();
}

QByteArrayView IniFile::lineBytes(qsizetype line) const {
    const uint32_t at = lines_[size_t(line)];
    if (at & kEdited) {
        return edits_[at & ~kEdited];
    }
    const char* begin = bytes_.constData() + at;
    const char* end = bytes_.constData() + bytes_.size();
    const char* p = begin;
    while (p < end && *p != '\r' && *p != '\n') {
        ++p;
    }
    return QByteArrayView(begin, p - begin);
}

QString IniFile::lineText(qsizetype line) const {
    return decodeLine(lineBytes(line));
}

void IniFile::rebuildIndex() {
    headers_.clear();
    sectionNames_.clear();
    keyBegin_.clear();
    keys_.clear();
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        const Classified c = classify(lineBytes(i));
        if (c.kind == LineKind::Header) {
            sectionNames_.push_back(entry(c.hash, uint32_t(headers_.size())));
            headers_.push_back(uint32_t(i));
            keyBegin_.push_back(uint32_t(keys_.size()));
        } else if (c.kind == LineKind::Key && !headers_.empty()) {
            keys_.push_back(entry(c.hash, uint32_t(i)));
        }
    }
    keyBegin_.push_back(uint32_t(keys_.size()));
    std::sort(sectionNames_.begin(), sectionNames_.end());
    for (size_t k = 0; k + 1 < keyBegin_.size(); ++k) {
        std::sort(keys_.begin() + keyBegin_[k], keys_.begin() + keyBegin_[k + 1]);
    }
}

qsizetype IniFile::findSection(const QString& section) const {
    const QString wanted = trimText(section);
    const uint64_t hash = nameHash(wanted);
    auto it = std::lower_bound(sectionNames_.begin(), sectionNames_.end(), entry(hash, 0));
    for (; it != sectionNames_.end() && it->hash() == hash; ++it) {
        if (auto name = headerName(lineText(headers_[it->at]));
            name && equalsNoCase(*name, wanted)) {
            return it->at;
        }
    }
    return -1;
}

qsizetype IniFile::sectionEnd(qsizetype ordinal) const {
    return size_t(ordinal) + 1 < headers_.size() ? qsizetype(headers_[size_t(ordinal) + 1])
                                                 : qsizetype(lines_.size());
}

qsizetype IniFile::findKey(qsizetype ordinal, const QString& key) const {
    const QString wanted = trimText(key);
    const uint64_t hash = nameHash(wanted);
    const auto begin = keys_.begin() + keyBegin_[size_t(ordinal)];
    const auto end = keys_.begin() + keyBegin_[size_t(ordinal) + 1];
    for (auto it = std::lower_bound(begin, end, entry(hash, 0)); it != end && it->hash() == hash;
         ++it) {
        if (auto kv = keyValue(lineText(it->at)); kv && equalsNoCase(kv->key, wanted)) {
            return it->at;
        }
    }
    return -1;
}

template <typename NameOf>
std::vector<uint32_t> IniFile::firstOccurrences(const NameEntry* begin, const NameEntry* end,
                                                NameOf nameOf) const {
    std::vector<uint32_t> firsts;
    while (begin != end) {
        const NameEntry* run = begin;
        while (run != end && run->hash() == begin->hash()) {
            ++run;
        }
        if (run - begin == 1) {
            firsts.push_back(begin->at);
        } else {
            // Names that hash alike: the first of each name (nearly always one name).
            QStringList names;
            for (const NameEntry* e = begin; e != run; ++e) {
                const QString name = nameOf(e->at);
                if (std::none_of(names.begin(), names.end(),
                                 [&](const QString& n) { return equalsNoCase(n, name); })) {
                    names.append(name);
                    firsts.push_back(e->at);
                }
            }
        }
        begin = run;
    }
    std::sort(firsts.begin(), firsts.end());
    return firsts;
}

bool IniFile::hasSection(const QString& section) const {
    return findSection(section) >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    return value(section, key).has_value();
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    const qsizetype ordinal = findSection(section);
    if (ordinal < 0) {
        return std::nullopt;
    }
    const qsizetype line = findKey(ordinal, key);
    if (line < 0) {
        return std::nullopt;
    }
    return keyValue(lineText(line))->value;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const {
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const {
    auto v = value(section, key);
    if (!v) {
        return defaultValue;
    }
    return parseIntSetting(*v).value_or(defaultValue);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    return readInt(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const {
    auto v = value(section, key);
    if (!v) {
        return defaultValue;
    }
    return parseDouble(*v).value_or(defaultValue);
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    const qsizetype ordinal = findSection(section);
    if (ordinal < 0) {
        return out;
    }
    auto keyOf = [this](uint32_t line) { return keyValue(lineText(line))->key; };
    const NameEntry* base = keys_.data();
    for (uint32_t line : firstOccurrences(base + keyBegin_[size_t(ordinal)],
                                          base + keyBegin_[size_t(ordinal) + 1], keyOf)) {
        out.append(keyOf(line));
    }
    return out;
}

QStringList IniFile::sections() const {
    QStringList out;
    auto nameOf = [this](uint32_t ordinal) { return *headerName(lineText(headers_[ordinal])); };
    for (uint32_t ordinal : firstOccurrences(sectionNames_.data(),
                                             sectionNames_.data() + sectionNames_.size(), nameOf)) {
        out.append(nameOf(ordinal));
    }
    return out;
}

void IniFile::insertLine(qsizetype line, const QByteArray& bytes) {
    lines_.insert(lines_.begin() + line, kEdited | uint32_t(edits_.size()));
    edits_.push_back(bytes);
    const Classified c = classify(bytes);
    if (c.kind == LineKind::Header) {
        if (line + 1 == qsizetype(lines_.size())) {
            // A section added at the end.
            const auto ordinal = uint32_t(headers_.size());
            const NameEntry e = entry(c.hash, ordinal);
            sectionNames_.insert(std::upper_bound(sectionNames_.begin(), sectionNames_.end(), e),
                                 e);
            headers_.push_back(uint32_t(line));
            keyBegin_.push_back(uint32_t(keys_.size()));
        } else {
            rebuildIndex();
        }
        return;
    }
    shiftIndex(line, 1);
    // The section the line now belongs to: the last header before it.
    const auto after = std::upper_bound(headers_.begin(), headers_.end(), uint32_t(line));
    if (c.kind != LineKind::Key || after == headers_.begin()) {
        return;
    }
    const size_t ordinal = size_t(after - headers_.begin()) - 1;
    const NameEntry e = entry(c.hash, uint32_t(line));
    const auto begin = keys_.begin() + keyBegin_[ordinal];
    const auto end = keys_.begin() + keyBegin_[ordinal + 1];
    keys_.insert(std::upper_bound(begin, end, e), e);
    for (size_t k = ordinal + 1; k < keyBegin_.size(); ++k) {
        ++keyBegin_[k];
    }
}

void IniFile::replaceLine(qsizetype line, const QByteArray& bytes) {
    const Classified before = classify(lineBytes(line));
    uint32_t& at = lines_[size_t(line)];
    if (at & kEdited) {
        edits_[at & ~kEdited] = bytes;
    } else {
        at = kEdited | uint32_t(edits_.size());
        edits_.push_back(bytes);
    }
    const Classified now = classify(bytes);
    if (now.kind != before.kind || (now.kind != LineKind::Other && now.hash != before.hash)) {
        rebuildIndex();
    }
}

void IniFile::removeLine(qsizetype line) {
    const Classified c = classify(lineBytes(line));
    lines_.erase(lines_.begin() + line);
    if (c.kind == LineKind::Header) {
        rebuildIndex();
        return;
    }
    const auto after = std::upper_bound(headers_.begin(), headers_.end(), uint32_t(line));
    if (c.kind == LineKind::Key && after != headers_.begin()) {
        const size_t ordinal = size_t(after - headers_.begin()) - 1;
        const auto begin = keys_.begin() + keyBegin_[ordinal];
        const auto end = keys_.begin() + keyBegin_[ordinal + 1];
        keys_.erase(
            std::find_if(begin, end, [&](const NameEntry& e) { return qsizetype(e.at) == line; }));
        for (size_t k = ordinal + 1; k < keyBegin_.size(); ++k) {
            --keyBegin_[k];
        }
    }
    shiftIndex(line + 1, -1);
}

void IniFile::shiftIndex(qsizetype fromLine, int by) {
    for (uint32_t& h : headers_) {
        if (qsizetype(h) >= fromLine) {
            h = uint32_t(qsizetype(h) + by);
        }
    }
    for (NameEntry& e : keys_) {
        if (qsizetype(e.at) >= fromLine) {
            e.at = uint32_t(qsizetype(e.at) + by);
        }
    }
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    const QByteArray line = toGbk(trimText(key) + u'=' + value);
    const qsizetype ordinal = findSection(section);
    if (ordinal < 0) {
        insertLine(qsizetype(lines_.size()), toGbk(u'[' + trimText(section) + u']'));
        insertLine(qsizetype(lines_.size()), line);
        modified_ = true;
        return;
    }
    const qsizetype existing = findKey(ordinal, key);
    if (existing >= 0) {
        if (lineBytes(existing) != QByteArrayView(line)) {
            replaceLine(existing, line);
            modified_ = true;
        }
        return;
    }
    // A new key goes after the last non-blank line of its section.
    const qsizetype header = headers_[size_t(ordinal)];
    qsizetype insertAt = sectionEnd(ordinal);
    while (insertAt > header + 1 && trimBytes(lineBytes(insertAt - 1)).isEmpty()) {
        --insertAt;
    }
    insertLine(insertAt, line);
    modified_ = true;
}

void IniFile::writeInt(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
    writeString(section, key, QString::number(value, 'g', 15));
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    const qsizetype ordinal = findSection(section);
    if (ordinal < 0) {
        return;
    }
    const qsizetype line = findKey(ordinal, key);
    if (line >= 0) {
        removeLine(line);
        modified_ = true;
    }
}

QByteArray IniFile::toBytes() const {
    qsizetype size = 0;
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        size += lineBytes(i).size() + 2;
    }
    QByteArray out;
    out.reserve(size);
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        out.append(lineBytes(i));
        out += "\r\n";
    }
    return out;
}

bool IniFile::save(QString* error) {
    return saveAs(path_, error);
}

bool IniFile::saveAs(const QString& path, QString* error) {
    if (!writeFileAtomically(path, toBytes(), error)) {
        return false;
    }
    path_ = path;
    exists_ = true;
    modified_ = false;
    return true;
}

}  // namespace tevra
