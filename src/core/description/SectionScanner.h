#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <cstdint>
#include <optional>
#include <vector>

#include "description/DescriptionResult.h"
#include "description/ProtectedTextFile.h"
#include "shell/ProgramFolders.h"

namespace tevra {

// The rules every description section reader shares: lines are examined trimmed; a header
// starts a section; from the header at most `scanLimit` following lines are looked at, up
// to the first line that begins with "[" and contains "]"; every header in the text starts
// another section, read in file order.
class DescriptionText {
  public:
    // `file` names the text in error messages (a relative name, a path, or empty).
    explicit DescriptionText(const QStringList& lines, QString file = QString());

    qsizetype size() const { return trimmed_.size(); }
    // The trimmed line, a view into the text.
    QStringView line(qsizetype index) const { return trimmed_[index]; }
    const QString& file() const { return file_; }
    // The lines that hold a "[" (only they can be headers), and those that end a section,
    // in order; found once for every reader.
    const std::vector<int32_t>& bracketLines() const { return bracketLines_; }
    const std::vector<int32_t>& sectionEnds() const { return sectionEnds_; }

  private:
    QStringList lines_;
    QVector<QStringView> trimmed_;
    QString file_;
    std::vector<int32_t> bracketLines_;
    std::vector<int32_t> sectionEnds_;
};

// The lines [begin, end) of one section; `header` is the header line's index.
struct SectionSpan {
    qsizetype header = 0;
    qsizetype begin = 0;
    qsizetype end = 0;
};

enum class HeaderMatch {
    Exact,    // the trimmed line equals the header, without regard to case
    Pattern,  // the line does not begin with ";", contains "[" and contains the pattern
};

QVector<SectionSpan> findSections(const DescriptionText& text, HeaderMatch match,
                                  QStringView header, int scanLimit);

// The key lines of a text, each read once, for readers whose sections may overlap (a
// pattern header need not begin with "[", so it does not end the section before it, and a
// text of such headers would have every line read by every section over it). A reader
// marks the field each line sets; a section's value of a field is then its last line
// setting it, found without walking the section again.
class SectionFields {
  public:
    SectionFields(qsizetype lineCount, int fieldCount);
    // Line `line` sets `field`; or it is a line the reader refuses.
    void set(qsizetype line, int field);
    void setBad(qsizetype line);
    // After the last set(): builds the look-ups.
    void finish();
    // The last line of the span that sets `field`, or -1.
    qsizetype last(const SectionSpan& span, int field) const;
    // The first refused line of the span, or -1.
    qsizetype firstBad(const SectionSpan& span) const;

  private:
    static constexpr int8_t kNone = -1;
    static constexpr int8_t kBad = -2;
    int fieldCount_;
    std::vector<int8_t> kind_;
    // lastOf_[field * n + i]: the last line <= i that sets the field, or -1.
    std::vector<int32_t> lastOf_;
    // nextBad_[i]: the first refused line >= i, or -1.
    std::vector<int32_t> nextBad_;
};

// A key line: when `line` contains `keyWithEquals` ("Name=") without regard to case, the
// line with every occurrence of `prefix` removed (without regard to case), trimmed.
std::optional<QString> keyLineValue(QStringView line, QStringView keyWithEquals,
                                    QStringView prefix);

// Builds the errors of one reader: the file, the section and the offending line and field.
class SectionErrors {
  public:
    SectionErrors(const DescriptionText& text, QString section)
        : text_(text), section_(std::move(section)) {}

    DescriptionError badNumber(qsizetype lineIndex, const QString& field, const QString& value,
                               const QString& expected) const;

  private:
    const DescriptionText& text_;
    QString section_;
};

// Number fields. Blanks around the digits are ignored; a value that does not fit the field
// is no number.
std::optional<uint16_t> parseHexField16(QStringView text);
std::optional<uint16_t> parseDecimalField16(QStringView text);
std::optional<int32_t> parseDecimalField32(QStringView text);

// Delphi-style field cutting used by the line grammars: the text before the first
// `delimiter`, removed from `rest` together with the delimiter. When the delimiter does
// not occur, the field is empty and `rest` stays as it is.
QString takeField(QString& rest, QStringView delimiter);

// Runs a line reader on the protected file `relativeName`, decoded afresh; a file that is
// missing or cannot be decoded is the reader's error.
template <typename Read>
auto readProtectedSections(const ProgramFolders& folders, const QString& relativeName, Read read)
    -> decltype(read(QStringList(), relativeName)) {
    auto lines = LoadProtectedFile(folders, relativeName);
    if (!lines) {
        return lines.error();
    }
    return read(*lines, relativeName);
}

}  // namespace tevra
