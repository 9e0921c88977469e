/*
 * Chooses the locale for Qt's own texts and installs one translator for it into the application. A
 * static pointer holds the installed translator, so each call first removes and frees the previous
 * one before loading anew; a failed load therefore leaves no Qt translator installed.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace tevra {

QLocale QtTranslationLocale(const QLocale& system) {
    if (system.language() == QLocale::C) {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    }
    return system;
}

bool InstallQtTranslations(const QLocale& system) {
    // Outlives each call so that the next call can uninstall it; it holds only the translator
    // installed last.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale locale = QtTranslationLocale(system);
    // qtbase holds the widgets' texts; "qt" is the older catalogue that includes it.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder) &&
        !translator->load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace tevra
