#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tevra {

class IniFile;

// The search in a channel's source combo (Ctrl+F): the next item containing a text.

enum class WaveSourceFindResult {
    Found,  // `index` is the item to select
    Empty,  // the search text is empty: "输入为空，请重新输入。"
    NotFound,  // no item contains it: "没找着匹配的字符，请重新输入！"; the selection stays
};

struct WaveSourceFind {
    WaveSourceFindResult result = WaveSourceFindResult::NotFound;
    int index = -1;
};

// The first item after `selected` whose trimmed text contains the trimmed `text`, else the
// first from the top; without `matchCase` both are compared in upper case.
WaveSourceFind FindWaveSource(const QStringList& items, int selected, QStringView text,
                              bool matchCase);

// The balloon text of a search that selected nothing.
QString waveSourceFindMessage(WaveSourceFindResult result);

// Remembered per channel (0..3) in section "cmbWveFind11" .. "cmbWveFind14": the search
// text (trimmed) and the match-case box.
struct WaveSourceFindSettings {
    QString text;
    bool matchCase = false;
};
WaveSourceFindSettings LoadWaveSourceFind(const IniFile& config, int channel);
void SaveWaveSourceFind(IniFile& config, int channel, const WaveSourceFindSettings& settings);

}  // namespace tevra
