// tevra-cli monitor and alarms against tevra-drive-sim.

#include <gtest/gtest.h>

#include "ParameterTestSupport.h"
#include "ProgramsFixture.h"

namespace tevra {
namespace {

using test::Programs;

TEST_F(Programs, AlarmsListsEveryRowAndTheLamp) {
    const Result clear = cli({QStringLiteral("alarms")});
    ASSERT_EQ(clear.exitCode, 0) << clear.err.toStdString();
    QStringList lines = clear.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.first(), QStringLiteral(u"Err01\t过电流\t未报警"));
    EXPECT_EQ(lines.last(), QStringLiteral("lamp off"));
    EXPECT_EQ(lines.filter(QStringLiteral(u"\t报警")).size(), 0);

    EXPECT_EQ(simCommand(QStringLiteral("alarm 3 on")), QStringLiteral("alarm 3 on"));
    EXPECT_EQ(simCommand(QStringLiteral("alarm 66 on")), QStringLiteral("alarm 66 on"));
    const Result on = cli({QStringLiteral("alarms")});
    ASSERT_EQ(on.exitCode, 0);
    lines = on.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.filter(QStringLiteral(u"\t报警")),
              (QStringList{QStringLiteral(u"Err03\t欠电压\t报警"),
                           QStringLiteral(u"Err66\t电源板通信异常\t报警")}));
    EXPECT_EQ(lines.last(), QStringLiteral("lamp on"));

    simCommand(QStringLiteral("silence on 16"));
    EXPECT_EQ(cli({QStringLiteral("alarms")}).exitCode, 1) << "no status register answered";
}

TEST_F(Programs, MonitorReadsEveryRowOnceByLevel) {
    EXPECT_EQ(simCommand(QStringLiteral("signal 6F0A off")), QStringLiteral("signal 6F0A off"));
    EXPECT_EQ(simCommand(QStringLiteral("ram 6F0A 3105")),
              QStringLiteral("ram 6F0A = 3105 (0x0C21)"));
    const Result user = cli({QStringLiteral("monitor")});
    ASSERT_EQ(user.exitCode, 0) << user.err.toStdString();
    const QStringList rows = user.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(rows.size(), 22);
    EXPECT_TRUE(rows.contains(QStringLiteral(u"母线电压\t310.50\tV"))) << user.out.toStdString();

    const Result admin = cli({QStringLiteral("monitor"), QStringLiteral("--admin")});
    ASSERT_EQ(admin.exitCode, 0) << admin.err.toStdString();
    EXPECT_EQ(admin.out.split(u'\n', Qt::SkipEmptyParts).size(), 29);

    simCommand(QStringLiteral("silence on"));
    const Result silent = cli({QStringLiteral("monitor")});
    EXPECT_EQ(silent.exitCode, 1);
    EXPECT_TRUE(silent.out.startsWith(QStringLiteral(u"电机速度\t\trpm")));
}

}  // namespace
}  // namespace tevra
