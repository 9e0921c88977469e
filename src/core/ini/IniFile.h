#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tevra {

// An INI file read and written by the rules of the Windows profile functions, which the
// settings and description files were made with:
// - section and key names are compared without regard to case;
// - the first matching section, and in it the first matching key, wins;
// - names and values are trimmed of blanks; values are neither escaped nor unquoted;
// - the text is GBK, lines end with CR LF;
// - writing a key changes only that key's line (or adds one) and keeps every other line
//   byte for byte, in its order; booleans are written "1" and "0".
// Changes stay in memory until save(), which replaces the file atomically.
//
// Sections and keys are indexed once when the file is read (and kept up to date by
// writes), so a lookup costs the same in a file of a million lines as in one of ten; a
// line costs four bytes beside its text. Files larger than kMaxBytes are refused: they
// read as missing.
class IniFile {
  public:
    static constexpr qsizetype kMaxBytes = 64 * 1024 * 1024;

    IniFile() = default;
    // Loads the file; a missing or unreadable file gives an empty one (exists() is false).
    explicit IniFile(const QString& path);

    static IniFile fromBytes(const QByteArray& bytes);

    const QString& path() const { return path_; }
    bool exists() const { return exists_; }

    bool hasSection(const QString& section) const;
    bool hasKey(const QString& section, const QString& key) const;
    std::optional<QString> value(const QString& section, const QString& key) const;

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = QString()) const;
    // Decimal or "$"/"0x" hexadecimal; anything else gives the default.
    int readInt(const QString& section, const QString& key, int defaultValue) const;
    // An integer other than 0 is true; a value that is not an integer gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    double readFloat(const QString& section, const QString& key, double defaultValue) const;

    // Each key of a section (the first section of that name) once, at its first line, in
    // file order: visit(key, value) until it returns false. Beside the calls it holds four
    // bytes per key, so it suits files of any size.
    void forEachKey(
        const QString& section,
        const std::function<bool(const QString& key, const QString& value)>& visit) const;
    // The same names gathered in lists: a list holds every name as a string, so these are
    // for files of a known, modest size (the program's own settings).
    QStringList keys(const QString& section) const;
    QStringList sections() const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInt(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);
    void writeFloat(const QString& section, const QString& key, double value);
    void deleteKey(const QString& section, const QString& key);

    bool modified() const { return modified_; }
    QByteArray toBytes() const;
    // Writes to path() (or the given path) atomically; clears modified() on success.
    bool save(QString* error = nullptr);
    bool saveAs(const QString& path, QString* error = nullptr);

  private:
    // A section or key name by a hash of its case-folded text, and where it is: a
    // section's ordinal in sections_, or a line. Names that hash alike are told apart by
    // their text.
    struct NameEntry {
        uint32_t hash;
        uint32_t at;
        bool operator<(const NameEntry& o) const {
            return hash != o.hash ? hash < o.hash : at < o.at;
        }
    };
    // A section that comes first by its name: its header's line, the line after its last
    // (the next header of any name, or the end), and where its keys begin in keys_.
    struct Section {
        uint32_t header;
        uint32_t end;
        uint32_t keyBegin;
    };

    void parse(const QByteArray& bytes);
    QByteArrayView lineBytes(qsizetype line) const;
    // The name a header or key line gives.
    QString lineName(qsizetype line, bool header) const;
    // Whether that name equals `wanted` without regard to case.
    bool lineNameIs(qsizetype line, bool header, QStringView wanted) const;
    void rebuildIndex();
    // Sorts entries (at: lines) and keeps the first of each name; returns the new end. The
    // hash of each name that was repeated goes to leftOut.
    NameEntry* keepFirstNames(NameEntry* begin, NameEntry* end, bool headers,
                              std::vector<uint32_t>* leftOut) const;
    // Ordinal of the first section named `section`, or -1.
    qsizetype findSection(const QString& section) const;
    // The keys of the section with ordinal `ordinal`, sorted by name.
    const NameEntry* keysBegin(qsizetype ordinal) const;
    const NameEntry* keysEnd(qsizetype ordinal) const;
    // Line of the first key named `key` in the section with ordinal `ordinal`, or -1.
    qsizetype findKey(qsizetype ordinal, const QString& key) const;
    // Line edits that keep the index up to date.
    void insertLine(qsizetype line, const QByteArray& bytes);
    void replaceLine(qsizetype line, const QByteArray& bytes);
    void removeLine(qsizetype line);
    void shiftIndex(qsizetype line, int by);

    QString path_;
    bool exists_ = false;
    bool modified_ = false;
    QByteArray bytes_;               // the file as read
    std::vector<QByteArray> edits_;  // lines written since
    // Per line: its offset in bytes_ (it ends at the next CR or LF), or kEdited and its
    // index in edits_.
    std::vector<uint32_t> lines_;
    // Only what a lookup can find is indexed: the first section of each name, and in it
    // the first key of each name. A later section of a name that came before, and a
    // later key of a name that came before, cost nothing beyond their lines.
    std::vector<Section> sections_;        // in file order
    std::vector<NameEntry> sectionNames_;  // at: ordinal in sections_; sorted
    // Keys of section k: keys_[sections_[k].keyBegin .. sections_[k + 1].keyBegin), sorted
    // by name (at: line).
    std::vector<NameEntry> keys_;
    // The key names repeated in a section, whose later lines were left out: removing the
    // first may uncover one (section ordinal << 32 | name hash; sorted).
    std::vector<uint64_t> leftOutKeys_;
    // Every line is as read, at its offset in bytes_ (nothing written since).
    bool linesAsRead_ = false;
};

}  // namespace tevra
