#include "ini/IniFile.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>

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
    // Through the data pointer: every line passes here.
    const char* begin = b.data();
    const char* end = begin + b.size();
    while (begin < end && isBlank(*begin)) {
        ++begin;
    }
    while (end > begin && isBlank(end[-1])) {
        --end;
    }
    return QByteArrayView(begin, end);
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
    const char16_t* p = name.utf16();
    const char16_t* end = p + name.size();
    for (; p < end; ++p) {
        char32_t c = *p;
        if (c < 0x80) {
            hasher.add(c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : char16_t(c));
            continue;
        }
        if (QChar::isHighSurrogate(c) && p + 1 < end && QChar::isLowSurrogate(p[1])) {
            c = QChar::surrogateToUcs4(char16_t(c), p[1]);
            ++p;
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

// What a line is and the bytes of the name it gives, read without decoding wherever the
// name is ASCII: a header's name lies between "[" and the first "]" (a "]" byte after
// ASCII bytes only is a "]" of the text; after others it may be part of a character), a
// key's before the first "=" ("=" and ";" never occur inside a GBK character). Otherwise
// `decode` says the line must be decoded to tell, by the rules of headerName and of a key line (the
// name before the first "=").
struct RawName {
    LineKind kind = LineKind::Other;
    QByteArrayView ascii;
    bool decode = false;
};

RawName rawName(QByteArrayView raw) {
    const QByteArrayView t = trimBytes(raw);
    if (t.isEmpty() || t.front() == ';') {
        return {};
    }
    if (t.front() == '[') {
        if (const qsizetype close = t.indexOf(']'); close >= 0) {
            const QByteArrayView inner = t.sliced(1, close - 1);
            if (!isAsciiBytes(inner)) {
                return {LineKind::Other, {}, true};
            }
            return {LineKind::Header, trimBytes(inner), false};
        }
        // Without a "]" byte the text holds no "]": the line can only be a key.
    }
    const qsizetype eq = t.indexOf('=');
    if (eq < 0) {
        return {};
    }
    const QByteArrayView name = trimBytes(t.first(eq));
    if (!isAsciiBytes(name)) {
        return {LineKind::Other, {}, true};
    }
    return {LineKind::Key, name, false};
}

// The bytes that decide the name a header or key line gives: an ASCII name itself, or
// else the whole trimmed line. Lines whose bytes are equal give equal names.
struct NameBytes {
    QByteArrayView bytes;
    bool ascii = false;
};

NameBytes nameBytes(QByteArrayView raw) {
    const RawName n = rawName(raw);
    return n.decode ? NameBytes{trimBytes(raw), false} : NameBytes{n.ascii, true};
}

char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool asciiEqualsNoCase(QByteArrayView a, QByteArrayView b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isAsciiText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// An ASCII name against an ASCII text, without regard to case.
bool asciiEqualsNoCase(QByteArrayView a, QStringView b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, QChar y) {
        return asciiLower(x) == asciiLower(char(y.unicode()));
    });
}

// The name of a header or key line whose name is not ASCII, decoded by the rules of
// headerName and of a key line (the name before the first "=") into a buffer of its own
// (a line of up to 256 bytes needs no allocation).
class DecodedName {
  public:
    explicit DecodedName(QByteArrayView raw) {
        const QByteArrayView t = trimBytes(raw);
        units_.resize(t.size());
        const QStringView text(units_.data(), fromGbkInto(t, units_.data()));
        if (text.startsWith(u'[')) {
            if (const qsizetype close = text.indexOf(u']'); close >= 0) {
                kind_ = LineKind::Header;
                name_ = trimView(text.mid(1, close - 1));
                return;
            }
        }
        if (text.isEmpty() || text.startsWith(u';')) {
            return;
        }
        if (const qsizetype eq = text.indexOf(u'='); eq >= 0) {
            kind_ = LineKind::Key;
            name_ = trimView(text.left(eq));
        }
    }
    DecodedName(const DecodedName&) = delete;
    DecodedName& operator=(const DecodedName&) = delete;
    LineKind kind() const { return kind_; }
    QStringView text() const { return name_; }

  private:
    QVarLengthArray<char16_t, 256> units_;
    LineKind kind_ = LineKind::Other;
    QStringView name_;
};

struct Classified {
    LineKind kind = LineKind::Other;
    uint32_t hash = 0;  // of the section or key name
};

// What a line is, by the rules of headerName and of a key line on its decoded text; only
// a name that is not ASCII is decoded.
Classified classify(QByteArrayView raw) {
    const RawName n = rawName(raw);
    if (!n.decode) {
        return n.kind == LineKind::Other ? Classified{}
                                         : Classified{n.kind, asciiNameHash(n.ascii)};
    }
    const DecodedName name(raw);
    return name.kind() == LineKind::Other ? Classified{}
                                          : Classified{name.kind(), nameHash(name.text())};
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
    // The counts and the line breaks are found by the library's searches rather than a loop
    // over every byte.
    const QByteArrayView all(d, n);
    const size_t count = size_t(all.count('\n') + all.count('\r') - all.count("\r\n"));
    const size_t brackets = size_t(all.count('['));
    const size_t equals = size_t(all.count('='));
    lines_.reserve(count + 1);
    sections_.reserve(std::min(brackets, count + 1));
    sectionNames_.reserve(std::min(brackets, count + 1));
    keys_.reserve(std::min(equals, count + 1));
    const char* end = d + n;
    auto find = [end](const char* from, char c) {
        const void* at = from < end ? std::memchr(from, c, size_t(end - from)) : nullptr;
        return at ? static_cast<const char*>(at) : end;
    };
    const char* cr = find(d, '\r');
    const char* lf = find(d, '\n');
    const char* start = d;
    while (cr != end || lf != end) {
        const char* at = std::min(cr, lf);
        lines_.push_back(uint32_t(start - d));
        start = at + 1;
        if (at == cr && start != end && *start == '\n') {
            ++start;
        }
        if (cr < start) {
            cr = find(start, '\r');
        }
        if (lf < start) {
            lf = find(start, '\n');
        }
    }
    if (start != end) {
        lines_.push_back(uint32_t(start - d));
    }
    linesAsRead_ = true;
    rebuildIndex();
}

QByteArrayView IniFile::lineBytes(qsizetype line) const {
    const uint32_t at = lines_[size_t(line)];
    if (at & kEdited) {
        return edits_[at & ~kEdited];
    }
    // A line as read that is followed by another as read ends where that one begins, and
    // the last line where the bytes end, less the line break; a line followed by an edited
    // one is searched to its end (removeLine keeps this true).
    const char* begin = bytes_.constData() + at;
    const char* end = bytes_.constData() + bytes_.size();
    const bool last = size_t(line) + 1 == lines_.size();
    if (last || !(lines_[size_t(line) + 1] & kEdited)) {
        if (!last) {
            end = bytes_.constData() + lines_[size_t(line) + 1];
        }
        if (end > begin && end[-1] == '\n') {
            --end;
        }
        if (end > begin && end[-1] == '\r') {
            --end;
        }
        return QByteArrayView(begin, end - begin);
    }
    const char* p = begin;
    while (p < end && *p != '\r' && *p != '\n') {
        ++p;
    }
    return QByteArrayView(begin, p - begin);
}

QString IniFile::lineName(qsizetype line, bool header) const {
    const QByteArrayView bytes = lineBytes(line);
    if (const RawName n = rawName(bytes); !n.decode) {
        return QString::fromLatin1(n.ascii);
    }
    return header ? headerName(decodeLine(bytes)).value_or(QString()) : keyName(bytes);
}

bool IniFile::lineNameIs(qsizetype line, bool header, QStringView wanted) const {
    // An ASCII name equals an ASCII text as their bytes do; a text that is not ASCII may
    // still fold to an ASCII name (the Kelvin sign is a "k"), so it is compared decoded.
    const QByteArrayView bytes = lineBytes(line);
    if (const RawName n = rawName(bytes); !n.decode) {
        return isAsciiText(wanted) ? asciiEqualsNoCase(n.ascii, wanted)
                                   : equalsNoCase(QString::fromLatin1(n.ascii), wanted);
    }
    (void)header;  // a line that must be decoded says itself what it is
    return equalsNoCase(DecodedName(bytes).text(), wanted);
}

IniFile::NameEntry* IniFile::keepFirstNames(NameEntry* begin, NameEntry* end, bool headers,
                                            std::vector<uint32_t>* leftOut) const {
    std::sort(begin, end);
    // The distinct names of a run of entries that hash alike (nearly always one); a name
    // is decoded only to be compared with one that is not ASCII.
    struct Name {
        NameBytes raw;
        uint32_t at;
        QString text;
    };
    std::vector<Name> names;
    NameEntry* out = begin;
    while (begin != end) {
        NameEntry* run = begin;
        while (run != end && run->hash == begin->hash) {
            ++run;
        }
        if (run - begin == 1) {
            *out++ = *begin;
            begin = run;
            continue;
        }
        // Entries of a run are in file order: an entry whose name was not seen before in
        // the run comes first. A name repeated with the same bytes (or in ASCII, the same
        // but for case) is recognised without decoding its line.
        names.clear();
        bool repeated = false;
        for (const NameEntry* e = begin; e != run; ++e) {
            const NameBytes raw = nameBytes(lineBytes(e->at));
            bool seen = std::any_of(names.begin(), names.end(), [&](const Name& n) {
                return n.raw.bytes == raw.bytes ||
                       (raw.ascii && n.raw.ascii && asciiEqualsNoCase(n.raw.bytes, raw.bytes));
            });
            QString text;
            for (auto n = names.begin(); !seen && n != names.end(); ++n) {
                if (raw.ascii && n->raw.ascii) {
                    continue;
                }
                if (text.isNull()) {
                    text = lineName(e->at, headers);
                }
                if (n->text.isNull()) {
                    n->text = lineName(n->at, headers);
                }
                seen = equalsNoCase(n->text, text);
            }
            if (!seen) {
                names.push_back({raw, e->at, text});
                *out++ = *e;
            }
            repeated = repeated || seen;
        }
        if (repeated && leftOut) {
            leftOut->push_back(begin->hash);
        }
        begin = run;
    }
    return out;
}

void IniFile::rebuildIndex() {
    sections_.clear();
    sectionNames_.clear();
    keys_.clear();
    leftOutKeys_.clear();
    const qsizetype count = qsizetype(lines_.size());
    // Entries are gathered and, whenever they have doubled since, sorted and cut to the first
    // of each name, so that a file of one name repeated costs no more than one of distinct
    // names. The hashes of key names left out are noted (keys: the section's list).
    std::vector<uint32_t> leftOut;
    auto gather = [this, &leftOut](std::vector<NameEntry>& entries, size_t from, size_t& kept,
                                   bool keys) {
        const size_t before = entries.size();
        if (before - from < 2 * (kept - from) + 65536) {
            return;
        }
        NameEntry* first = entries.data() + from;
        entries.resize(size_t(
            keepFirstNames(first, entries.data() + before, !keys, keys ? &leftOut : nullptr) -
            entries.data()));
        kept = entries.size();
    };
    auto finish = [this, &leftOut](std::vector<NameEntry>& entries, size_t from, bool keys) {
        entries.resize(size_t(keepFirstNames(entries.data() + from, entries.data() + entries.size(),
                                             !keys, keys ? &leftOut : nullptr) -
                              entries.data()));
    };
    // The key names a section left out, once each.
    auto noteLeftOut = [this, &leftOut](qsizetype ordinal) {
        std::sort(leftOut.begin(), leftOut.end());
        leftOut.erase(std::unique(leftOut.begin(), leftOut.end()), leftOut.end());
        for (uint32_t hash : leftOut) {
            leftOutKeys_.push_back(uint64_t(ordinal) << 32 | hash);
        }
        leftOut.clear();
    };

    // First the headers: the first of each name is a section.
    std::vector<NameEntry> headers;  // at: line
    size_t kept = 0;
    auto header = [&](qsizetype i, QByteArrayView trimmed) {
        if (const Classified c = classify(trimmed); c.kind == LineKind::Header) {
            headers.push_back(NameEntry{c.hash, uint32_t(i)});
            gather(headers, 0, kept, false);
        }
    };
    if (linesAsRead_) {
        // Lines as read, each at its offset: only those that hold a "[" are looked at,
        // found by the library's search.
        const char* d = bytes_.constData();
        const char* end = d + bytes_.size();
        const char* from = d;
        while (const void* found =
                   from < end ? std::memchr(from, '[', size_t(end - from)) : nullptr) {
            const uint32_t at = uint32_t(static_cast<const char*>(found) - d);
            const qsizetype i =
                qsizetype(std::upper_bound(lines_.begin(), lines_.end(), at) - lines_.begin()) - 1;
            if (i < 0) {
                break;  // never so: a file as read begins with a line
            }
            const QByteArrayView t = trimBytes(lineBytes(i));
            if (t.data() == found) {
                header(i, t);
            }
            from = i + 1 < count ? d + lines_[size_t(i) + 1] : end;
        }
    } else {
        for (qsizetype i = 0; i < count; ++i) {
            const QByteArrayView t = trimBytes(lineBytes(i));
            if (!t.isEmpty() && t.front() == '[') {
                header(i, t);
            }
        }
    }
    finish(headers, 0, false);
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
                finish(keys_, from, true);
                noteLeftOut(current);
            }
            current = -1;
            if (next < sections_.size() && sections_[next].header == uint32_t(i)) {
                current = qsizetype(next++);
                from = kept = keys_.size();
                sections_[size_t(current)].keyBegin = uint32_t(from);
            }
        } else if (c.kind == LineKind::Key && current >= 0) {
            keys_.push_back(NameEntry{c.hash, uint32_t(i)});
            gather(keys_, from, kept, true);
        }
    }
    if (current >= 0) {
        finish(keys_, from, true);
        noteLeftOut(current);
    }
    std::sort(leftOutKeys_.begin(), leftOutKeys_.end());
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
    const QStringView wanted = trimView(section);
    const uint32_t hash = nameHash(wanted);
    auto it = std::lower_bound(sectionNames_.begin(), sectionNames_.end(), NameEntry{hash, 0});
    for (; it != sectionNames_.end() && it->hash == hash; ++it) {
        if (lineNameIs(sections_[it->at].header, true, wanted)) {
            return it->at;
        }
    }
    return -1;
}

qsizetype IniFile::findKey(qsizetype ordinal, const QString& key) const {
    const QStringView wanted = trimView(key);
    const uint32_t hash = nameHash(wanted);
    const NameEntry* end = keysEnd(ordinal);
    for (const NameEntry* it = std::lower_bound(keysBegin(ordinal), end, NameEntry{hash, 0});
         it != end && it->hash == hash; ++it) {
        if (lineNameIs(it->at, false, wanted)) {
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
    const qsizetype ordinal = findSection(section);
    if (ordinal < 0) {
        return out;
    }
    std::vector<uint32_t> lines;
    lines.reserve(size_t(keysEnd(ordinal) - keysBegin(ordinal)));
    for (const NameEntry* e = keysBegin(ordinal); e != keysEnd(ordinal); ++e) {
        lines.push_back(e->at);
    }
    std::sort(lines.begin(), lines.end());
    out.reserve(qsizetype(lines.size()));
    for (uint32_t line : lines) {
        out.append(lineName(line, false));
    }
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
    linesAsRead_ = false;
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
    linesAsRead_ = false;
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
    linesAsRead_ = false;
    // A line as read before the removed one would seem to run on into it: it is kept as an
    // edited line.
    if (line > 0 && !(lines_[size_t(line) - 1] & kEdited)) {
        const QByteArrayView before = lineBytes(line - 1);
        lines_[size_t(line) - 1] = kEdited | uint32_t(edits_.size());
        edits_.emplace_back(before.data(), before.size());
    }
    const Classified c = classify(lineBytes(line));
    lines_.erase(lines_.begin() + line);
    if (c.kind == LineKind::Header) {
        rebuildIndex();
        return;
    }
    // The indexed section the line belonged to, if any: the last to begin before it.
    const auto after = std::upper_bound(sections_.begin(), sections_.end(), uint32_t(line),
                                        [](uint32_t l, const Section& s) { return l < s.header; });
    if (c.kind == LineKind::Key && after != sections_.begin() &&
        uint32_t(line) < (after - 1)->end) {
        const qsizetype ordinal = qsizetype(after - sections_.begin()) - 1;
        if (std::binary_search(leftOutKeys_.begin(), leftOutKeys_.end(),
                               uint64_t(ordinal) << 32 | c.hash)) {
            rebuildIndex();  // a repeat of the name left out of the index may come first now
            return;
        }
        const auto begin = keys_.begin() + sections_[size_t(ordinal)].keyBegin;
        const auto end = keys_.begin() + (keysEnd(ordinal) - keys_.data());
        const auto found =
            std::find_if(begin, end, [&](const NameEntry& e) { return qsizetype(e.at) == line; });
        if (found != end) {
            keys_.erase(found);
            for (size_t later = size_t(ordinal) + 1; later < sections_.size(); ++later) {
                --sections_[later].keyBegin;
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
    // Room for every byte read and every edit, and a CR LF more per line: a line as read
    // ends with at least one byte of its line break, the last one may have none.
    qsizetype size = bytes_.size() + 2 * qsizetype(lines_.size());
    for (const QByteArray& edit : edits_) {
        size += edit.size();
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
