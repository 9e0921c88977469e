#include "text/Gbk.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace tevra {
namespace {

// glibc's CP936 is the Windows flavour of GBK (0x80 is the euro sign).
constexpr const char* kGbkName = "CP936";

class Converter {
  public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(cd_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false at an invalid or incomplete sequence,
    // leaving in/inLeft at the offending byte.
    bool run(char*& in, size_t& inLeft, QByteArray& out) {
        char buffer[4096];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t r = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<qsizetype>(outPtr - buffer));
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) {
                    continue;
                }
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
                return false;
            }
        }
        return true;
    }

  private:
    iconv_t cd_;
};

std::mutex& converterMutex() {
    static std::mutex m;
    return m;
}

Converter& decoder() {
    static Converter c("UTF-16LE", kGbkName);
    return c;
}

Converter& encoder() {
    static Converter c(kGbkName, "UTF-16LE");
    return c;
}

// What the system's CP936 converter makes of every byte and byte pair, asked once: a
// byte of 0x80 or more that is a character alone, and the character of each two-byte
// sequence (0 where the converter refuses the pair). Decoding from the table gives what
// the converter gives, with an invalid byte replaced and decoding going on after it, at
// the cost of a lookup per character and without a lock.
struct DecodeTable {
    std::array<char16_t, 128> single{};
    std::array<char16_t, 128 * 256> pair{};
};

// The one character the converter makes of all of `bytes`, or 0.
char16_t convertWhole(Converter& c, const char* bytes, size_t size) {
    char* in = const_cast<char*>(bytes);
    size_t inLeft = size;
    QByteArray out;
    if (!c.run(in, inLeft, out) || inLeft != 0 || out.size() != 2) {
        return 0;
    }
    char16_t unit;
    std::memcpy(&unit, out.constData(), sizeof unit);
    return unit;
}

const DecodeTable& decodeTable() {
    static const std::unique_ptr<const DecodeTable> table = [] {
        auto t = std::make_unique<DecodeTable>();
        std::lock_guard lock(converterMutex());
        Converter& c = decoder();
        for (int lead = 0x80; lead <= 0xFF; ++lead) {
            const char one = char(lead);
            t->single[size_t(lead - 0x80)] = convertWhole(c, &one, 1);
            if (t->single[size_t(lead - 0x80)] != 0) {
                continue;
            }
            for (int trail = 0; trail <= 0xFF; ++trail) {
                const char two[2] = {char(lead), char(trail)};
                t->pair[size_t(lead - 0x80) * 256 + size_t(trail)] = convertWhole(c, two, 2);
            }
        }
        return std::unique_ptr<const DecodeTable>(std::move(t));
    }();
    return *table;
}

}  // namespace

bool isAsciiBytes(QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    // Eight bytes at a time: every line of every file passes here.
    uint64_t any = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, sizeof word);
        any |= word;
    }
    for (; n > 0; ++p, --n) {
        any |= static_cast<unsigned char>(*p);
    }
    return (any & 0x8080'8080'8080'8080u) == 0;
}

qsizetype fromGbkInto(QByteArrayView bytes, char16_t* out) {
    const DecodeTable& table = decodeTable();
    char16_t* o = out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = b;
            ++p;
        } else if (const char16_t alone = table.single[b - 0x80]; alone != 0) {
            *o++ = alone;
            ++p;
        } else if (char16_t unit;
                   p + 1 < end && (unit = table.pair[(b - 0x80) * 256 + p[1]]) != 0) {
            *o++ = unit;
            p += 2;
        } else {
            // Replace the offending byte and go on after it.
            *o++ = 0xFFFD;
            ++p;
        }
    }
    return o - out;
}

QString fromGbk(const QByteArray& bytes) {
    if (isAsciiBytes(bytes)) {
        return QString::fromLatin1(bytes);
    }
    QString out(bytes.size(), Qt::Uninitialized);
    out.truncate(fromGbkInto(bytes, reinterpret_cast<char16_t*>(out.data())));
    return out;
}

QByteArray toGbk(const QString& text) {
    bool ascii = true;
    for (QChar ch : text) {
        if (ch.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return text.toLatin1();
    }
    std::lock_guard lock(converterMutex());
    Converter& c = encoder();
    QByteArray out;
    QByteArray input(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    char* in = input.data();
    size_t inLeft = static_cast<size_t>(input.size());
    while (inLeft > 0) {
        if (!c.run(in, inLeft, out)) {
            // One UTF-16 unit (or a surrogate pair) that has no GBK form.
            out.append('?');
            size_t skip = 2;
            if (inLeft >= 4) {
                const auto hi = static_cast<unsigned char>(in[1]);
                if (hi >= 0xD8 && hi <= 0xDB) {
                    skip = 4;
                }
            }
            skip = std::min(skip, inLeft);
            in += skip;
            inLeft -= skip;
        }
    }
    return out;
}

}  // namespace tevra
