// Every page and window on a 1366 x 768 screen, the smallest screen the tool is used on.
//
// The program runs on the offscreen platform with one screen of that size and Qt's Chinese
// texts, as the program loads them. A maximized window there has a client area of about
// 1366 x 698 (a panel of 40 pixels, a title bar of 30): the main window must be usable at
// that size, its pages scrolling where they do not fit, and no dialog may be larger or show
// a button that is cut off. With TEVRA_SCREENSHOT_DIR set, every page is saved there as PNG,
// and every window as the screen shows it over the main window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>

#include <limits>

#include "MainWindowFixture.h"
#include "analysis/TfrmFindWveHead.h"
#include "analysis/WaveAnalysis.h"
#include "debug/TframDebug.h"
#include "parameters/ParameterGridModel.h"
#include "parameters/ParameterValues.h"
#include "parameters/TframLPCM.h"
#include "parameters/TframMonitor.h"
#include "parameters/TframParameter.h"
#include "parameters/TframServoError.h"
#include "parameters/TfrmBackupNote.h"
#include "parameters/TfrmImportNote.h"
#include "parameters/TfrmMoni.h"
#include "parameters/TfrmSvoErr.h"
#include "scope/TframeWave.h"
#include "shell/QtTranslations.h"
#include "shell/TStartupIM.h"
#include "shell/TfrmAbout.h"
#include "shell/TfrmHelp.h"
#include "shell/TfrmMain.h"
#include "shell/TfrmSoftErr.h"
#include "shell/TipMessages.h"
#include "shell/WindowPlacement.h"
#include "shell/WindowPlacer.h"
#include "tools/TframZeroDriftCorrection.h"
#include "tools/TfrmCheckPara.h"
#include "tools/TfrmEEPROMTool.h"
#include "tools/TfrmZero.h"

namespace tevra {
namespace {

constexpr QSize kScreen(1366, 768);
constexpr QSize kClient(1366, 698);

// Made before the application: the offscreen platform with one 1366 x 768 screen.
void smallScreenApp() {
    static QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile f(config);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QStringLiteral(R"({"screens":[{"name":"laptop","x":0,"y":0,"width":%1,)"
                               R"("height":%2,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})")
                    .arg(kScreen.width())
                    .arg(kScreen.height())
                    .toUtf8());
    }
    f.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    test::widgetApp();
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), kScreen);
    InstallQtTranslations(QLocale::c());
}

QString screenshotPath(const QString& name) {
    const QString dir = qEnvironmentVariable("TEVRA_SCREENSHOT_DIR");
    return dir.isEmpty() ? QString() : dir + u'/' + name + QStringLiteral(".png");
}

void shot(QWidget* w, const QString& name) {
    if (const QString path = screenshotPath(name); !path.isEmpty()) {
        w->grab().save(path);
    }
}

// The screen with `windows` where they are, the last on top, each with a line for its
// frame (the offscreen platform draws none).
void screenShot(const QList<QWidget*>& windows, const QString& name) {
    const QString path = screenshotPath(name);
    if (path.isEmpty()) {
        return;
    }
    QImage screen(kScreen, QImage::Format_RGB32);
    screen.fill(QColor(58, 110, 165));
    QPainter painter(&screen);
    for (QWidget* w : windows) {
        painter.drawPixmap(w->geometry().topLeft(), w->grab());
        painter.setPen(QColor(40, 40, 40));
        painter.drawRect(w->geometry().adjusted(-1, -1, 0, 0));
    }
    painter.end();
    screen.save(path);
}

QString nameOf(const QObject* o) {
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                     : o->objectName();
}

// The buttons of `window` that show only in part: reaching beyond a widget that holds them
// (the window included). Inside a scroll area's content they are reached by scrolling.
QStringList cutOffButtons(QWidget* window) {
    QStringList cut;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != window) {
            continue;
        }
        for (QWidget* w = b; w != window; w = w->parentWidget()) {
            QWidget* holder = w->parentWidget();
            if (qobject_cast<QAbstractScrollArea*>(holder->parentWidget()) &&
                static_cast<QAbstractScrollArea*>(holder->parentWidget())->viewport() == holder) {
                break;
            }
            if (!holder->rect().contains(w->geometry())) {
                cut << nameOf(b) + u'/' + b->text() + QStringLiteral(" in ") + nameOf(holder);
                break;
            }
        }
    }
    return cut;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
    }
}

// A window as it shows on the small screen: no larger than a maximized window's client
// area, on the screen, no button cut off.
void expectUsable(QWidget* window, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    window->show();
    settle();
    EXPECT_LE(window->width(), kClient.width());
    EXPECT_LE(window->height(), kClient.height());
    EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(window->geometry()))
        << window->x() << ',' << window->y();
    const QStringList cut = cutOffButtons(window);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u", ").toStdString();
    QList<QWidget*> windows;
    if (QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        windows << owner;
    }
    screenShot(windows << window, name);
}

struct SmallScreen : ::testing::Test {
    static void SetUpTestSuite() { smallScreenApp(); }
};

TEST_F(SmallScreen, MainWindowOpensMaximizedAndItsPagesFitOrScroll) {
    test::MainWindowFixture f(/*administrator=*/true);
    TfrmMain& main = *f.main;
    main.EnableDeveloperTools();
    FitOnScreen(&main);
    // 1080 x 768 and a frame do not fit: as large as fits, and maximized.
    EXPECT_TRUE(main.windowState() & Qt::WindowMaximized);
    main.setWindowState(Qt::WindowNoState);
    const QSize normal = main.size();
    EXPECT_EQ(normal, QSize(1080, kScreen.height() - kTypicalWindowFrame.top() -
                                      kTypicalWindowFrame.bottom()));

    // Maximized under a panel and a title bar.
    main.show();
    f.connectLink();
    f.tick();
    main.resize(kClient);
    settle();
    EXPECT_EQ(main.size(), kClient);
    auto* scroll = main.findChild<QScrollArea*>(QStringLiteral("sbxClient"));
    ASSERT_NE(scroll, nullptr);
    // The wave page's plot is drawn at a fixed size: that page scrolls by a few lines.
    const struct {
        const char* button;
        QWidget* page;
        bool scrolls;
        const char* name;
    } pages[] = {{"btnParameter", main.framParameter(), false, "small-screen-parameters"},
                 {"btnLPCM", main.framLPCM(), false, "small-screen-iplc"},
                 {"btnWave", main.frameWave(), true, "small-screen-wave"},
                 {"btnDebug", main.framDebug(), false, "small-screen-debug"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.button);
        main.findChild<QPushButton*>(QString::fromLatin1(p.button))->click();
        settle();
        ASSERT_TRUE(p.page->isVisible());
        EXPECT_LE(main.minimumSizeHint().width(), kClient.width());
        EXPECT_LE(main.minimumSizeHint().height(), kClient.height());
        EXPECT_EQ(main.size(), kClient);
        // The page is whole, in view or by scrolling.
        const QSize minimum = p.page->minimumSize().expandedTo(p.page->minimumSizeHint());
        EXPECT_GE(p.page->height(), minimum.height());
        EXPECT_GE(p.page->width(), minimum.width());
        EXPECT_EQ(scroll->verticalScrollBar()->isVisible(), p.scrolls);
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        const QStringList cut = cutOffButtons(&main);
        EXPECT_TRUE(cut.isEmpty()) << cut.join(u", ").toStdString();
        shot(&main, QString::fromLatin1(p.name));
    }
    // Restored to its normal size, the pages shrink with the window, and fit.
    main.resize(normal);
    for (const auto& p : pages) {
        SCOPED_TRACE(p.button);
        main.findChild<QPushButton*>(QString::fromLatin1(p.button))->click();
        settle();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
        EXPECT_EQ(p.page->width(), scroll->viewport()->width());
    }
}

// "-2147483648" shows whole in the value column of the parameter grids, at the main
// window's width when it is not maximized and when it is.
TEST_F(SmallScreen, ValueColumnsShowA32BitValueWhole) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    const QString widest = GridValueText(QString::number(std::numeric_limits<int32_t>::min()));
    for (int width : {1080, kClient.width()}) {
        SCOPED_TRACE(width);
        main.resize(width, kClient.height());
        for (bool iplc : {false, true}) {
            iplc ? main.btnLPCMClick() : main.btnParameterClick();
            settle();
            auto* grid = main.findChild<QTableView*>(iplc ? QStringLiteral("sgLPCMSectPara")
                                                          : QStringLiteral("sgPara"));
            ASSERT_NE(grid, nullptr);
            static_cast<ParameterGridModel*>(grid->model())->setCell(1, 2, widest);
            grid->scrollToTop();
            settle();
            // The widest cell of the rows in view, with the cell margins.
            const int wanted = static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(2);
            EXPECT_GE(grid->columnWidth(2), wanted) << iplc;
            // And the column is in view, not behind the scroll bar.
            EXPECT_LE(grid->columnViewportPosition(2) + wanted, grid->viewport()->width()) << iplc;
        }
    }
    shot(main.framParameter(), QStringLiteral("small-screen-value-column"));
}

TEST_F(SmallScreen, EveryWindowFitsWithItsButtons) {
    test::MainWindowFixture f(/*administrator=*/true);
    TfrmMain& main = *f.main;
    main.EnableDeveloperTools();
    main.show();
    main.resize(kClient);
    f.connectLink();
    // The windows made on demand.
    main.framParameter()->OpenFind();
    WaveAnalysis& analysis = main.frameWave()->analysis();
    analysis.figureWindow();
    analysis.integralDialog();
    analysis.derivativeDialog();
    analysis.compareDialog();
    new TfrmFindWveHead(f.ctx.config, main.frameWave());
    new TfrmAbout(&main, f.ctx.folders.programFolder());
    new TfrmHelp(&main);
    new TfrmBackupNote(&main);
    new TfrmImportNote(&main);
    new TfrmCheckPara(f.ctx, main.findChild<TfrmEEPROMTool*>());
    main.frmMoni()->hostPage(main.framMonitor());
    main.frmSvoErr()->hostPage(main.framServoError());
    main.frmZero()->hostPage(main.framZeroDrift());

    int windows = 0;
    for (QWidget* w : main.findChildren<QWidget*>()) {
        if (w->isWindow() && (qobject_cast<QDialog*>(w) || w->windowType() == Qt::Window ||
                              w->windowType() == Qt::Tool)) {
            // Over the page it is opened from.
            bool fromWave = false;
            for (QWidget* p = w; p != nullptr; p = p->parentWidget()) {
                fromWave = fromWave || p == main.frameWave();
            }
            fromWave ? main.btnWaveClick() : static_cast<void>(main.btnParameterClick());
            expectUsable(w, nameOf(w));
            w->hide();
            ++windows;
        }
    }
    EXPECT_GE(windows, 25);

    // The windows of their own: the login window, the system-file error list, a message
    // box with a long text and the file dialog.
    TStartupIM login(f.ctx);
    expectUsable(&login, QStringLiteral("login"));
    TfrmSoftErr error;
    for (int i = 0; i < 30; ++i) {
        error.addLine(QStringLiteral(u"系统文件 System\\SysConfig.ddt 缺失"));
    }
    expectUsable(&error, QStringLiteral("softErr"));
    QMessageBox question(QMessageBox::Information, main.windowTitle(), TipMessages()[45],
                         QMessageBox::Yes | QMessageBox::No, &main);
    expectUsable(&question, QStringLiteral("messageBox"));
    QMessageBox box(QMessageBox::Warning, QStringLiteral(u"警告"),
                    QStringLiteral(u"参数文件的机型与当前驱动器不同，").repeated(40),
                    QMessageBox::Yes | QMessageBox::No, &main);
    expectUsable(&box, QStringLiteral("messageBoxLong"));
    QFileDialog files(&main, QStringLiteral(u"打开"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setDirectory(f.dir.path());
    files.setNameFilter(QStringLiteral(u"参数文件 (*.dpm)"));
    expectUsable(&files, QStringLiteral("fileDialog"));
}

// A size saved on a larger screen is made to fit.
TEST_F(SmallScreen, ASavedSizeLargerThanTheScreenIsFitted) {
    test::MainWindowFixture f;
    f.ctx.config.writeInt(QStringLiteral("frmSvoErr"), QStringLiteral("Width"), 1600);
    f.ctx.config.writeInt(QStringLiteral("frmSvoErr"), QStringLiteral("Height"), 1100);
    f.main->show();
    ASSERT_TRUE(f.main->btnErrorClick());
    settle();
    QWidget* alarms = f.main->frmSvoErr();
    EXPECT_TRUE(QRect(QPoint(0, 0), kScreen).contains(alarms->frameGeometry()))
        << alarms->width() << 'x' << alarms->height();
    EXPECT_GE(alarms->width(), kScreen.width() - 40);
    EXPECT_GE(alarms->height(), kScreen.height() - 40);
}

}  // namespace
}  // namespace tevra
