#pragma once

#include <QLocale>

namespace tevra {

// The locale whose translations of Qt's own texts the program loads: the system's, or
// Simplified Chinese when the system sets none (the "C" locale), as the program's own
// texts are Chinese.
QLocale QtTranslationLocale(const QLocale& system);

// Loads Qt's own translations (the buttons of message boxes, file dialogs and the standard
// context menus: 确定, 取消, 是, 否 ...) for QtTranslationLocale(system) into the
// application, replacing any loaded before. False when Qt has no translation for it (the
// texts stay English).
bool InstallQtTranslations(const QLocale& system);

}  // namespace tevra
