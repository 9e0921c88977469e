/*
 * Starts the program. It parses the command line and sets up the program folder, context, message
 * boxes and drive link. It checks and extracts the system files, can start the demo drive, then
 * runs the login and the main window until the event loop ends. A screenshot folder makes the run
 * unattended: dialogs stop blocking, pictures are saved and the main window closes itself.
 */
#include "shell/ProgramMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include "description/ProtectedTextFile.h"
#include "link/SerialDevices.h"
#include "link/TermiosSerialPort.h"
#include "shell/AppContext.h"
#include "shell/BaudTable.h"
#include "shell/ConnectionController.h"
#include "shell/DemoDrive.h"
#include "shell/LoginLogic.h"
#include "shell/PollingScheduler.h"
#include "shell/ProgramFolderSetup.h"
#include "shell/QtUserDialogs.h"
#include "shell/StartupCheck.h"
#include "shell/TStartupIM.h"
#include "shell/TframConnect.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmSoftErr.h"
#include "shell/TipMessages.h"
#include "shell/WindowPlacer.h"

namespace tevra {
namespace {

// Runs a nested event loop for the given time, so timers, the link and the windows keep working
// while the start-up sequence waits.
void waitFor(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Creates the folder if needed and saves the widget as it is drawn now. A failed save only gives a
// warning and a false return.
bool saveShot(QWidget* widget, const QString& dir, const QString& name) {
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(name);
    const bool ok = widget->grab().save(path, "PNG");
    if (!ok) {
        qWarning("cannot save %s", qPrintable(path));
    }
    return ok;
}

// SIGINT and SIGTERM end the program through its event loops, so that the exit cleanup
// (plain copies, the demo drive) still runs.
int signalPipe[2] = {-1, -1};

// Only writes one byte to the socket pair, which is allowed inside a signal handler; the notifier
// in the event loop does the rest and exits with status 130.
void onQuitSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

void quitOnSignals() {
    // Set up only once: a second call, or a failed socketpair, leaves the signals with their
    // previous handlers. SA_RESTART below lets interrupted system calls carry on.
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::exit(130);
    });
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

bool LaunchOptions::parse(const QStringList& arguments, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) {
            *error = why + u'\n' + usage();
        }
        return false;
    };
    // Index 0 is the program's own name. A repeated option keeps its last value.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == u"--demo") {
            demo = true;
        } else if (a == u"--admin") {
            administrator = true;
        } else if (a == u"--screenshot" || a == u"--program-dir") {
            // The folder options need a value after them; a missing value fails with the usage
            // text appended to the reason.
            if (i + 1 >= arguments.size()) {
                return fail(QStringLiteral("%1 needs a folder").arg(a));
            }
            (a == u"--screenshot" ? screenshotDir : programFolder) = arguments[++i];
        } else if (a == u"--help" || a == u"-h") {
            help = true;
        } else if (a == u"--version") {
            version = true;
        } else {
            return fail(QStringLiteral("unknown argument: %1").arg(a));
        }
    }
    return true;
}

QString LaunchOptions::usage() {
    return QStringLiteral(
        "usage: tevra [--demo [--admin]] [--screenshot DIR] [--program-dir DIR] [--help]\n"
        "             [--version]\n"
        "  --demo            start the simulated drive beside the tool, log in and connect\n"
        "  --admin           with --demo: log in as administrator\n"
        "  --screenshot DIR  save PNG pictures of the login window, the main window and the\n"
        "                    connection page into DIR, then exit\n"
        "  --program-dir DIR use DIR as the program folder (default: the executable's folder,\n"
        "                    or for an installed or read-only program the per-user folder\n"
        "                    tevra in $XDG_DATA_HOME, made from the installed template)\n"
        "  --version         print the version and exit");
}

QString LaunchOptions::versionLine() {
    return QStringLiteral("tevra ") + TfrmMain::versionText();
}

// Replaces any link already in the context, and gives the context the factories for further serial
// ports and for the port list.
void SetUpDriveLink(AppContext& ctx) {
    ctx.link = std::make_unique<DriveLink>(std::make_unique<TermiosSerialPort>());
    // Every write to a drive goes to the program folder's write record.
    ctx.link->setWriteRecord(std::make_shared<WriteRecord>(DriveWritesLogPath(ctx.folders)));
    ctx.newSerialPort = [] { return std::make_unique<TermiosSerialPort>(); };
    ctx.listSerialPorts = [] { return listSerialDevices(); };
}

std::unique_ptr<TfrmMain> CreateWindows(AppContext& ctx, StartupProgress* progress) {
    auto main = std::make_unique<TfrmMain>(ctx, progress);
    // progress may be null; the progress text is shown before and after the tool windows are
    // created.
    if (progress) {
        progress->setProgressText(QStringLiteral(u"系统初始化.."));
    }
    main->CreateToolWindows();
    if (progress) {
        progress->appendProgressDot();
        progress->setProgressText(QStringLiteral(u"系统初始化.."));
    }
    return main;
}

int RunProgram(const LaunchOptions& options) {
    quitOnSignals();
    AppContext ctx;
    ProgramFolderSetup setup;
    // A folder given on the command line is used as it is, without the setup done for the default
    // folder.
    if (options.programFolder.isEmpty()) {
        setup = SetUpProgramFolder(QCoreApplication::applicationDirPath());
    } else {
        setup.folder = options.programFolder;
    }
    // A folder error only gives a warning; the program goes on with the folder it has.
    if (!setup.error.isEmpty()) {
        qWarning("program folder %s: %s", qPrintable(setup.folder), qPrintable(setup.error));
    }
    ctx.folders = ProgramFolders(setup.folder, QDir::tempPath());
    QtUserDialogs dialogs;
    // An unattended run makes the dialogs non-blocking, so nothing waits for a user.
    const bool unattended = !options.screenshotDir.isEmpty();
    dialogs.setNonBlocking(unattended);
    ctx.dialogs = &dialogs;
    ctx.readFailureReporter = &dialogs;
    SetUpDriveLink(ctx);

    // Start-up check: the plain copies of the system files and Config.ini.
    QStringList reasons;
    // Each protected file is extracted to its plain copy. A failure other than a missing file adds
    // its reason, and the check is told whether the extraction succeeded.
    const StartupCheckResult check =
        RunStartupCheck(ctx.folders, [&](const QString& relative, const QString& plain) {
            const DescriptionStatus s = ExtractProtectedFile(ctx.folders, relative, plain);
            if (!s.ok() && s.error().kind != DescriptionErrorKind::FileMissing) {
                reasons << s.error().toString();
            }
            return s.ok();
        });
    // Read after the check, which makes the plain copy of Config.ini.
    ctx.config = IniFile(ctx.folders.configIniPath());
    if (!check.ok()) {
        TfrmSoftErr err;
        QStringList lines = check.errorLines;
        // The collected reasons go before the last error line, and removing empty lines drops the
        // blank entry when there were no reasons.
        lines.insert(lines.size() - 1, reasons.join(u'\n'));
        lines.removeAll(QString());
        for (const QString& line : lines) {
            err.addLine(line);
        }
        // Unattended, the error window is shown and saved as a picture instead of running modally.
        if (unattended) {
            err.show();
            saveShot(&err, options.screenshotDir, QStringLiteral("system-error.png"));
        } else {
            err.exec();
        }
    }

    // The demo drive runs before the login so that it is ready when the windows are.
    DemoDrive demo;
    if (options.demo && check.ok()) {
        const int station = ReadStationSetting(ctx.config);
        int baudIndex = ReadComSet(ctx.config).Baud;
        // A stored baud index that is not in the choice list falls back to 115200.
        if (!baud::ChoiceList().contains(baud::Text(baudIndex))) {
            baudIndex = baud::k115200;
        }
        QString error;
        // The drive program sits beside the tool; it reads the description of the program
        // folder in use.
        demo.setProgram(DemoDrive::programPath(QCoreApplication::applicationDirPath()));
        // A demo drive that fails to start is reported, and the program carries on without it.
        if (!demo.start(ctx.folders.programFolder(), station, baud::Rate(baudIndex), &error)) {
            dialogs.showMessage(error, caption::error(), MessageIcon::Error);
        }
    }

    auto login = std::make_unique<TStartupIM>(ctx);
    // With a failed check the login window still opens, with a different title text, and the
    // program returns after it.
    if (!check.ok()) {
        login->setTitleText(QStringLiteral(u"系统文件缺失，将自动退出。"));
    }
    login->show();
    if (options.demo) {
        // As if F6 was pressed: the password box shows and the remembered password does
        // not confirm itself.
        login->setSaveSettingsOnClose(false);
        login->F6Pressed();
        login->PasswordEdit()->setText(
            options.administrator ? QString::fromUtf16(login::kAdministratorPassword) : QString());
        waitFor(unattended ? 300 : 150);
        if (unattended) {
            saveShot(login.get(), options.screenshotDir, QStringLiteral("login.png"));
        }
        if (login->waitingForLogin()) {
            login->Confirm();
        }
    }
    // Blocks in a nested loop until the login window reports that it has finished.
    if (login->waitingForLogin()) {
        QEventLoop loop;
        QObject::connect(login.get(), &TStartupIM::loginFinished, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Without a confirmed login the program ends here and removes the plain copies; the status is
    // 1 only when the check failed.
    if (!check.ok() || !ctx.LoginConfirmed) {
        login.reset();
        RemovePlainCopiesAtExit(ctx.folders, ctx.AdministratorMode);
        return check.ok() ? 0 : 1;
    }

    // The login window serves as the progress display while the main window and the tool windows
    // are built.
    std::unique_ptr<TfrmMain> main = CreateWindows(ctx, login.get());
    dialogs.setDefaultParent(main.get());
    login->close();
    main->ApplyLateSettings();
    // The login window is released only after the main window first shows, and is then deleted
    // from the event loop. The lambda holds login by reference, which lives until RunProgram
    // returns.
    QObject::connect(main.get(), &TfrmMain::firstShown, main.get(), [&login] {
        if (login) {
            login->hide();
            login.release()->deleteLater();
        }
    });
    FitOnScreen(main.get());
    main->show();

    TframConnect* page = main->framConnect();
    const bool demoConnect = options.demo && !demo.devicePath().isEmpty();
    if (demoConnect) {
        page->addPortItem(demo.devicePath());
        page->cbxPort()->setCurrentText(demo.devicePath());
    }
    if (unattended) {
        QTimer::singleShot(0, main.get(), [&] {
            waitFor(200);
            if (demoConnect) {
                page->LinkBut()->click();
            }
            // Let the scheduler run a while, and take the pictures while the lamps are lit.
            waitFor(1500);
            // Waits up to 100 × 10 ms more while the link stays connected and the scheduler's
            // blink count has not passed 60.
            for (int i = 0; i < 100 && ctx.link->isConnected() && ctx.scheduler &&
                            ctx.scheduler->BlinkCount <= 60;
                 ++i) {
                waitFor(10);
            }
            saveShot(main.get(), options.screenshotDir, QStringLiteral("main.png"));
            saveShot(main->framConnect(), options.screenshotDir, QStringLiteral("connection.png"));
            // Questions raised while the window closes get the dialogs' default answer, which is
            // set to yes here.
            dialogs.defaultAnswer = true;
            main->close();
        });
    } else if (demoConnect) {
        QTimer::singleShot(0, page, [page] { page->LinkBut()->click(); });
    }

    const int rc = QApplication::exec();
    // The main window is destroyed first, then the plain copies are removed and the demo drive
    // stopped; the event loop's status is returned.
    main.reset();
    RemovePlainCopiesAtExit(ctx.folders, ctx.AdministratorMode);
    demo.stop();
    return rc;
}

}  // namespace tevra
