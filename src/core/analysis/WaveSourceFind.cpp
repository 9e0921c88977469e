/*
 * Searches a channel's source combo for a text and keeps the search settings in the ini file, one
 * section per channel. FindWaveSource scans from the item after the selection to the end, then
 * wraps to the top. waveSourceFindMessage turns the Empty and NotFound results into balloon text.
 */
#include "analysis/WaveSourceFind.h"

#include "ini/IniFile.h"
#include "text/TextUtil.h"

namespace tevra {

namespace {

QString section(int channel) {
    // Channel 0 maps to section "cmbWveFind11", channel 3 to "cmbWveFind14".
    return QStringLiteral("cmbWveFind%1").arg(channel + 11);
}

}  // namespace

WaveSourceFind FindWaveSource(const QStringList& items, int selected, QStringView text,
                              bool matchCase) {
    const QString t = trimText(text);
    if (t.isEmpty()) {
        return {WaveSourceFindResult::Empty, selected};
    }
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    auto matches = [&](int i) { return trimView(items[i]).contains(t, cs); };
    // A selection of −1 or below starts the scan at item 0.
    for (int i = std::max(selected + 1, 0); i < items.size(); ++i) {
        if (matches(i)) {
            return {WaveSourceFindResult::Found, i};
        }
    }
    // The wrap-around scan includes the selected item itself, so a sole match on it is found
    // again. Example: 5 items, selected 3, match only at 1: item 4 fails, then the wrap finds 1.
    for (int i = 0; i < items.size(); ++i) {
        if (matches(i)) {
            return {WaveSourceFindResult::Found, i};
        }
    }
    // NotFound returns the old selection so the caller's selection stays.
    return {WaveSourceFindResult::NotFound, selected};
}

QString waveSourceFindMessage(WaveSourceFindResult result) {
    switch (result) {
        case WaveSourceFindResult::Empty:
            return QStringLiteral(u"输入为空，请重新输入。");
        case WaveSourceFindResult::NotFound:
            return QStringLiteral(u"没找着匹配的字符，请重新输入！");
        case WaveSourceFindResult::Found:
            break;
    }
    return QString();
}

WaveSourceFindSettings LoadWaveSourceFind(const IniFile& config, int channel) {
    return {config.readString(section(channel), QStringLiteral("edtFind")),
            config.readBool(section(channel), QStringLiteral("chbxUpLow"), false)};
}

void SaveWaveSourceFind(IniFile& config, int channel, const WaveSourceFindSettings& settings) {
    config.writeString(section(channel), QStringLiteral("edtFind"), trimText(settings.text));
    config.writeBool(section(channel), QStringLiteral("chbxUpLow"), settings.matchCase);
}

}  // namespace tevra
