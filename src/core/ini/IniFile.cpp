#include "ini/IniFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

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

QString decodeBytes(QByteArrayView bytes) {
    return fromGbk(QByteArray::fromRawData(bytes.data(), bytes.size()));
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

// Blanks are ASCII bytes, which never belong to a GBK character: trimming the bytes trims
// the text.
QString decodeLine(QByteArrayView raw) {
    return decodeBytes(trimBytes(raw));
}

// The name and the value of a key line. "=" never occurs inside a GBK character, so the two
// sides of the first one decode apart as they do together, and a long value is decoded
// without its line.
QByteArrayView keySide(QByteArrayView raw, bool value) {
    const QByteArrayView t = trimBytes(raw);
    const qsizetype eq = t.indexOf('=');
    return trimBytes(value ? t.sliced(eq + 1) : t.first(eq));
}

QString keyName(QByteArrayView raw) {
    return decodeBytes(keySide(raw, false));
}

QString keyValueText(QByteArrayView raw) {
    return decodeBytes(keySide(raw, true));
}

bool isAsciiBytes(QByteArrayView b) {
    return std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; });
}

// A keyed hash of a name's case-folded UTF-16 units, four units at a time, each block
// mixed by a folded 128-bit multiply. The keys are random per process, so that a file
// cannot be made of names that hash alike; names that do hash alike are told apart by
// their text in any case. Short names cost a few nanoseconds.
class NameHasher {
  public:
    NameHasher() : h_(keys()[0]) {}
    void add(char16_t unit) {
        block_ |= uint64_t(unit) << (16 * units_);
        ++length_;
        if (++units_ == 4) {
            flush();
        }
    }
    uint32_t result() {
        if (units_ > 0) {
            flush();
        }
        const uint64_t h = mix(h_ ^ length_, keys()[0] ^ keys()[1]);
        return uint32_t(h ^ (h >> 32));
    }

  private:
    static const std::array<uint64_t, 2>& keys() {
        static const std::array<uint64_t, 2> k = {QRandomGenerator::system()->generate64() | 1,
                                                  QRandomGenerator::system()->generate64() | 1};
        return k;
    }
    static uint64_t mix(uint64_t a, uint64_t b) {
        const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
        return uint64_t(p) ^ uint64_t(p >> 64);
    }
    void flush() {
        h_ = mix(h_ ^ block_, keys()[1]) + keys()[0];
        block_ = 0;
        units_ = 0;
    }

    uint64_t h_;
    uint64_t block_ = 0;
    uint64_t length_ = 0;
    int units_ = 0;
};

// Hash of a name folded as the case-insensitive comparison folds it (code point by code
// point), so that names equal without regard to case hash alike.
uint32_t nameHash(QStringView name) {
    NameHasher hasher;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name[i].unicode(), name[i + 1].unicode());
            ++i;
        }
        c = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(c)) {
            hasher.add(QChar::highSurrogate(c));
            hasher.add(QChar::lowSurrogate(c));
        } else {
            hasher.add(char16_t(c));
        }
    }
    return hasher.result();
}

// The same for a name in ASCII bytes, without decoding it.
uint32_t asciiNameHash(QByteArrayView name) {
    NameHasher hasher;
    for (char c : name) {
        hasher.add(c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : char16_t(uchar(c)));
    }
    return hasher.result();
}

enum class LineKind { Other, Header, Key };

// The bytes that decide the name a header or key line gives: in an ASCII line the name
// itself, in another the whole trimmed line (a "]" byte may be part of a character). Lines
// whose bytes are equal give equal names.
struct NameBytes {
    QByteArrayView bytes;
    bool ascii = false;
};

NameBytes nameBytes(QByteArrayView raw) {
    const QByteArrayView t = trimBytes(raw);
    if (!isAsciiBytes(t)) {
        return {t, false};
    }
    if (t.startsWith('[')) {
        if (const qsizetype close = t.indexOf(']'); close >= 0) {
            return {trimBytes(t.sliced(1, close - 1)), true};
        }
    }
    const qsizetype eq = t.indexOf('=');
    return {trimBytes(eq >= 0 ? t.first(eq) : t), true};
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool asciiEqualsNoCase(QByteArrayView a, QByteArrayView b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

struct Classified {
    LineKind kind = LineKind::Other;
    uint32_t hash = 0;  // of the section or key name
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

void IniFile::parse(const QByteArray& bytes) {
    bytes_ = bytes;
    edits_.clear();
    lines_.clear();
    const char* d = bytes_.constData();
    const qsizetype n = bytes_.size();
    // Counted first, so that the offsets and the index take no more room than they need
    // (a header holds "[", a key "="; room reserved and not used is never touched).
    size_t count = 0;
    size_t brackets = 0;
    size_t equals = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = d[i];
        count += c == '\n' || (c == '\r' && (i + 1 == n || d[i + 1] != '\n'));
        brackets += c == '[';
        equals += c == '=';
    }
    lines_.reserve(count + 1);
    sections_.reserve(std::min(brackets, count + 1));
    sectionNames_.reserve(std::min(brackets, count + 1));
    keys_.reserve(std::min(equals, count + 1));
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

QString IniFile::lineName(qsizetype line, bool header) const {
    return header ? headerName(lineText(line)).value_or(QString()) : keyName(lineBytes(line));
}

IniFile::NameEntry* IniFile::keepFirstNames(NameEntry* begin, NameEntry* end, bool headers) const {
    std::sort(begin, end);
    // The distinct names of a run of entries that hash alike (nearly always one).
    struct Name {
        NameBytes raw;
        QString text;
    };
    std::vector<Name> names;
    NameEntry* out = begin;
    while (begin != end) {
        NameEntry* run = begin;
        while (run != end && run->hash == begin->hash) {
            ++run;
        }
        // Entries of a run are in file order: an entry whose name was not seen before in
        // the run comes first. A name repeated with the same bytes (or in ASCII, the same
        // but for case) is recognised without decoding its line.
        names.clear();
        for (const NameEntry* e = begin; e != run; ++e) {
            if (run - begin == 1) {
                *out++ = *e;
                break;
            }
            const NameBytes raw = nameBytes(lineBytes(e->at));
            bool seen = std::any_of(names.begin(), names.end(), [&](const Name& n) {
                return n.raw.bytes == raw.bytes ||
                       (raw.ascii && n.raw.ascii && asciiEqualsNoCase(n.raw.bytes, raw.bytes));
            });
            QString text;
            if (!seen && std::any_of(names.begin(), names.end(),
                                     [&](const Name& n) { return !(raw.ascii && n.raw.ascii); })) {
                text = lineName(e->at, headers);
                seen = std::any_of(names.begin(), names.end(),
                                   [&](const Name& n) { return equalsNoCase(n.text, text); });
            }
            if (!seen) {
                if (text.isNull()) {
                    text = lineName(e->at, headers);
                }
                names.push_back({raw, text});
                *out++ = *e;
            }
        }
        begin = run;
    }
    return out;
}

void IniFile::rebuildIndex() {
    sections_.clear();
    sectionNames_.clear();
    keys_.clear();
    leftOutRepeats_ = false;
    const qsizetype count = qsizetype(lines_.size());
    // Entries are gathered and, whenever they have doubled since, sorted and cut to the first
    // of each name, so that a file of one name repeated costs no more than one of distinct
    // names.
    auto gather = [this](std::vector<NameEntry>& entries, size_t from, size_t& kept, bool headers) {
        const size_t before = entries.size();
        if (before - from < 2 * (kept - from) + 65536) {
            return;
        }
        NameEntry* first = entries.data() + from;
        entries.resize(
            size_t(keepFirstNames(first, entries.data() + before, headers) - entries.data()));
        kept = entries.size();
        leftOutRepeats_ = leftOutRepeats_ || kept < before;
    };
    auto finish = [this](std::vector<NameEntry>& entries, size_t from, bool headers) {
        const size_t before = entries.size();
        entries.resize(
            size_t(keepFirstNames(entries.data() + from, entries.data() + before, headers) -
                   entries.data()));
        leftOutRepeats_ = leftOutRepeats_ || entries.size() < before;
    };

    // First the headers: the first of each name is a section.
    std::vector<NameEntry> headers;  // at: line
    size_t kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView t = trimBytes(lineBytes(i));
        if (t.isEmpty() || t.front() != '[') {
            continue;
        }
        if (const Classified c = classify(t); c.kind == LineKind::Header) {
            headers.push_back(NameEntry{c.hash, uint32_t(i)});
            gather(headers, 0, kept, true);
        }
    }
    finish(headers, 0, true);
    std::sort(headers.begin(), headers.end(),
              [](const NameEntry& a, const NameEntry& b) { return a.at < b.at; });
    for (const NameEntry& h : headers) {
        sectionNames_.push_back(NameEntry{h.hash, uint32_t(sections_.size())});
        sections_.push_back(Section{h.at, uint32_t(count), 0});
    }
    std::sort(sectionNames_.begin(), sectionNames_.end());
    headers = {};

    // Then the keys of those sections, and where each ends.
    qsizetype current = -1;  // the section the lines belong to, -1 when none is indexed
    size_t next = 0;         // the next section
    size_t from = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const Classified c = classify(lineBytes(i));
        if (c.kind == LineKind::Header) {
            if (current >= 0) {
                sections_[size_t(current)].end = uint32_t(i);
                finish(keys_, from, false);
            }
            current = -1;
            if (next < sections_.size() && sections_[next].header == uint32_t(i)) {
                current = qsizetype(next++);
                from = kept = keys_.size();
                sections_[size_t(current)].keyBegin = uint32_t(from);
            }
        } else if (c.kind == LineKind::Key && current >= 0) {
            keys_.push_back(NameEntry{c.hash, uint32_t(i)});
            gather(keys_, from, kept, false);
        }
    }
    if (current >= 0) {
        finish(keys_, from, false);
    }
}

const IniFile::NameEntry* IniFile::keysBegin(qsizetype ordinal) const {
    return keys_.data() + sections_[size_t(ordinal)].keyBegin;
}

const IniFile::NameEntry* IniFile::keysEnd(qsizetype ordinal) const {
    return size_t(ordinal) + 1 < sections_.size()
               ? keys_.data() + sections_[size_t(ordinal) + 1].keyBegin
               : keys_.data() + keys_.size();
}

qsizetype IniFile::findSection(const QString& section) const {
    const QString wanted = trimText(section);
    const uint32_t hash = nameHash(wanted);
    auto it = std::lower_bound(sectionNames_.begin(), sectionNames_.end(), NameEntry{hash, 0});
    for (; it != sectionNames_.end() && it->hash == hash; ++it) {
        if (equalsNoCase(lineName(sections_[it->at].header, true), wanted)) {
            return it->at;
        }
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype ordinal, const QString& key) const {
    const QString wanted = trimText(key);
    const uint32_t hash = nameHash(wanted);
    const NameEntry* end = keysEnd(ordinal);
    for (const NameEntry* it = std::lower_bound(keysBegin(ordinal), end, NameEntry{hash, 0});
         it != end && it->hash == hash; ++it) {
        if (equalsNoCase(keyName(lineBytes(it->at)), wanted)) {
            return it->at;
        }
    }
    return -1;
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
    return keyValueText(lineBytes(line));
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

void IniFile::forEachKey(
    const QString& section,
    const std::function<bool(const QString& key, const QString& value)>& visit) const {
    const qsizetype ordinal = findSection(section);
    if (ordinal < 0) {
        return;
    }
    // The index holds the first line of each name: in file order, they are the keys.
    std::vector<uint32_t> lines;
    lines.reserve(size_t(keysEnd(ordinal) - keysBegin(ordinal)));
    for (const NameEntry* e = keysBegin(ordinal); e != keysEnd(ordinal); ++e) {
        lines.push_back(e->at);
    }
    std::sort(lines.begin(), lines.end());
    for (uint32_t line : lines) {
        const QByteArrayView bytes = lineBytes(line);
        if (!visit(keyName(bytes), keyValueText(bytes))) {
            return;
        }
    }
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    forEachKey(section, [&out](const QString& key, const QString&) {
        out.append(key);
        return true;
    });
    return out;
}

QStringList IniFile::sections() const {
    QStringList out;
    for (const Section& section : sections_) {
        out.append(lineName(section.header, true));
    }
    return out;
}

void IniFile::insertLine(qsizetype line, const QByteArray& bytes) {
    lines_.insert(lines_.begin() + line, kEdited | uint32_t(edits_.size()));
    edits_.push_back(bytes);
    const Classified c = classify(bytes);
    if (c.kind == LineKind::Header) {
        // A section of a new name added at the end is indexed here; anything else is
        // indexed anew.
        const QString name = lineName(line, true);
        if (line + 1 == qsizetype(lines_.size()) && findSection(name) < 0) {
            const NameEntry e{c.hash, uint32_t(sections_.size())};
            sectionNames_.insert(std::upper_bound(sectionNames_.begin(), sectionNames_.end(), e),
                                 e);
            sections_.push_back(
                Section{uint32_t(line), uint32_t(line + 1), uint32_t(keys_.size())});
        } else {
            rebuildIndex();
        }
        return;
    }
    shiftIndex(line, 1);
    if (c.kind != LineKind::Key) {
        return;
    }
    // The indexed section the line now belongs to, if any: the last to begin before it.
    const auto after = std::upper_bound(sections_.begin(), sections_.end(), uint32_t(line),
                                        [](uint32_t l, const Section& s) { return l < s.header; });
    if (after == sections_.begin() || uint32_t(line) >= (after - 1)->end) {
        return;
    }
    const qsizetype ordinal = qsizetype(after - sections_.begin()) - 1;
    if (findKey(ordinal, lineName(line, false)) >= 0) {
        rebuildIndex();  // a name the section has: which line comes first is found anew
        return;
    }
    const NameEntry e{c.hash, uint32_t(line)};
    keys_.insert(
        keys_.begin() + (std::upper_bound(keysBegin(ordinal), keysEnd(ordinal), e) - keys_.data()),
        e);
    for (size_t k = size_t(ordinal) + 1; k < sections_.size(); ++k) {
        ++sections_[k].keyBegin;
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
    if (c.kind == LineKind::Header || (c.kind == LineKind::Key && leftOutRepeats_)) {
        rebuildIndex();  // a repeat left out of the index may come first now
        return;
    }
    if (c.kind == LineKind::Key) {
        for (size_t k = 0; k < sections_.size(); ++k) {
            const auto begin = keys_.begin() + sections_[k].keyBegin;
            const auto end = keys_.begin() + (keysEnd(qsizetype(k)) - keys_.data());
            const auto found = std::find_if(
                begin, end, [&](const NameEntry& e) { return qsizetype(e.at) == line; });
            if (found != end) {
                keys_.erase(found);
                for (size_t later = k + 1; later < sections_.size(); ++later) {
                    --sections_[later].keyBegin;
                }
                break;
            }
        }
    }
    shiftIndex(line, -1);
}

void IniFile::shiftIndex(qsizetype line, int by) {
    // A line inserted at `line` moves what was there and after it (a section that ended
    // there gains the line); a line removed from there moves what came after it.
    auto shift = [&](uint32_t& at) {
        if (qsizetype(at) > line || (qsizetype(at) == line && by > 0)) {
            at = uint32_t(qsizetype(at) + by);
        }
    };
    for (Section& s : sections_) {
        shift(s.header);
        shift(s.end);
    }
    for (NameEntry& e : keys_) {
        shift(e.at);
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
    const qsizetype header = sections_[size_t(ordinal)].header;
    qsizetype insertAt = sections_[size_t(ordinal)].end;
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
