/*
 * Parses the command line into launch options and stops early: a parse error goes to standard
 * error with exit status 2, and --help or --version print their text with status 0. Only otherwise
 * are the Qt application, its name, icon and system-locale translations set up before RunProgram,
 * whose result becomes the exit status.
 */
#include <QApplication>
#include <QStringList>

#include <cstdio>

#include "shell/Artwork.h"
#include "shell/ProgramMain.h"
#include "shell/QtTranslations.h"

int main(int argc, char* argv[]) {
    // The command line is read before the application object exists, so that --help and
    // --version answer without a display.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        // Every element, argv[0] included, goes into the list, decoded in the local 8-bit
        // encoding.
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    tevra::LaunchOptions options;
    QString error;
    if (!options.parse(arguments, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    if (options.help) {
        std::printf("%s\n", qPrintable(tevra::LaunchOptions::usage()));
        return 0;
    }
    if (options.version) {
        std::printf("%s\n", qPrintable(tevra::LaunchOptions::versionLine()));
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tevra"));
    QApplication::setWindowIcon(tevra::ApplicationIcon());
    tevra::InstallQtTranslations(QLocale::system());
    return tevra::RunProgram(options);
}
