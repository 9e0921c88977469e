#include <gtest/gtest.h>

#include "ProgramsFixture.h"

namespace tevra {
namespace {

using DiffCommand = test::Programs;

// The Pr numbers of the listed rows (the lines between the header and the count).
QStringList ListedNumbers(const QString& out) {
    QStringList lines = out.split(u'\n', Qt::SkipEmptyParts);
    QStringList numbers;
    for (int i = 1; i + 1 < lines.size(); ++i) {
        numbers.append(lines[i].section(u'\t', 0, 0));
    }
    return numbers;
}

TEST_F(DiffCommand, ABackupAgainstAChangedDriveListsExactlyTheChangedParameters) {
    const QString a = scratch_.file(QStringLiteral("a.dpm"));
    const QString b = scratch_.file(QStringLiteral("b.dpm"));
    ASSERT_EQ(cli({QStringLiteral("backup"), a}).exitCode, 0);
    Result r = cli({QStringLiteral("diff"), a});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(u"参数比较 - 参数一致\n"))) << r.out.toStdString();

    // One 16-bit and one 32-bit parameter (Pr 35 with its high half in Pr 36) change.
    ASSERT_EQ(cli({QStringLiteral("write"), QStringLiteral("10"), QStringLiteral("5")}).exitCode,
              0);
    ASSERT_EQ(
        cli({QStringLiteral("write32"), QStringLiteral("35"), QStringLiteral("70000")}).exitCode,
        0);
    r = cli({QStringLiteral("diff"), a});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(ListedNumbers(r.out), (QStringList{QStringLiteral("10"), QStringLiteral("35")}))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("\t70000\t"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral(u"参数比较 - 2 个参数不同\n")));

    // Two files, without a drive: the same list.
    ASSERT_EQ(cli({QStringLiteral("backup"), b}).exitCode, 0);
    const QString listed = r.out.section(u'\n', 1);
    r = cli({QStringLiteral("diff"), a, b});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.section(u'\n', 1), listed);
    EXPECT_EQ(cli({QStringLiteral("diff"), b, b}).exitCode, 0);
    r = cli({QStringLiteral("diff"), scratch_.file(QStringLiteral("none.dpm")), b});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("none.dpm")));
}

}  // namespace
}  // namespace tevra
