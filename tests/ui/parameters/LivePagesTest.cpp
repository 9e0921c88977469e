// The monitor and alarm pages in the main window, against the simulated drive.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "MainWindowFixture.h"
#include "parameters/AlarmPage.h"
#include "parameters/MonitorPage.h"
#include "parameters/TframMonitor.h"
#include "parameters/TframServoError.h"
#include "parameters/TfrmMoni.h"
#include "parameters/TfrmSvoErr.h"
#include "shell/LampShape.h"

namespace tevra {
namespace {

int RowOfCode(const ParameterGridModel& grid, const QString& code) {
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        if (grid.cell(r, 0) == code) {
            return r;
        }
    }
    return -1;
}

TEST(AlarmPageWindow, LampCaptionAndRowsFollowTheDriveWithinATick) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    QPushButton* btnError = main.findChild<QPushButton*>(QStringLiteral("btnError"));
    ASSERT_TRUE(main.btnErrorClick());
    EXPECT_TRUE(main.frmSvoErr()->isVisible());
    const ParameterGridModel& grid = main.framServoError()->page().grid();
    const int err03 = RowOfCode(grid, QStringLiteral("Err03"));
    const int err66 = RowOfCode(grid, QStringLiteral("Err66"));
    ASSERT_GT(err03, 0);
    ASSERT_GT(err66, 0);

    f.connectLink();
    f.tick();
    EXPECT_EQ(main.shpServoError()->color(), LampShape::grey());
    EXPECT_EQ(grid.cell(err03, 3), QStringLiteral(u"未报警"));

    f.drive().setAlarm(3, true);
    f.drive().setAlarm(66, true);
    f.tick();
    EXPECT_EQ(main.shpServoError()->color(), LampShape::red());
    EXPECT_TRUE(btnError->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(grid.cell(err03, 3), QStringLiteral(u"报警"));
    EXPECT_EQ(grid.cell(err66, 3), QStringLiteral(u"报警"));
    // A click shows the row in the grid's hint.
    QTableView* view = main.framServoError()->grid();
    view->selectRow(err03 - 1);
    Q_EMIT view->clicked(view->model()->index(err03 - 1, 0));
    EXPECT_TRUE(view->toolTip().startsWith(QStringLiteral(u"报警号:Err03  报警名称：")));

    f.drive().clearAlarms();
    f.tick();
    EXPECT_EQ(main.shpServoError()->color(), LampShape::grey());
    EXPECT_FALSE(btnError->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(grid.cell(err03, 3), QStringLiteral(u"未报警"));

    // The window keeps its size in Config.ini.
    main.frmSvoErr()->resize(500, 420);
    main.frmSvoErr()->hide();
    EXPECT_EQ(f.ctx.config.readInt(QStringLiteral("frmSvoErr"), QStringLiteral("Width"), 0), 500);
}

TEST(MonitorPageWindow, ValuesOnlyWhileShowing) {
    test::MainWindowFixture f;
    TfrmMain& main = *f.main;
    main.show();
    f.connectLink();
    const ParameterGridModel& grid = main.framMonitor()->page().grid();
    ASSERT_GT(grid.gridRowCount(), 10);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral(u"电机速度"));
    f.tick();
    EXPECT_TRUE(grid.cell(1, 1).isEmpty()) << "not read while the window is closed";
    ASSERT_TRUE(main.btnSystemStusClick());
    EXPECT_EQ(main.frmMoni()->size(), QSize(399, 533));
    f.tick();
    // Bus voltage: 3110 raw, coefficient 10 (the demo drive's noise is frozen at sample 0).
    int volt = -1;
    for (int r = 1; r < grid.gridRowCount(); ++r) {
        if (grid.cell(r, 0) == QStringLiteral(u"母线电压")) {
            volt = r;
        }
    }
    ASSERT_GT(volt, 0);
    EXPECT_TRUE(grid.cell(volt, 1).startsWith(QStringLiteral(" 31")))
        << grid.cell(volt, 1).toStdString();
    EXPECT_EQ(grid.cell(volt, 2), QStringLiteral("V"));
}

}  // namespace
}  // namespace tevra
