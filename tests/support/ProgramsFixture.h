#pragma once

// tevra-drive-sim and tevra-cli as programs of the build's program folder, talking over a
// pseudo-terminal.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include "TestSupport.h"

namespace tevra::test {

// Starts tevra-drive-sim on a link in a scratch folder (the demo description of the
// program folder, plus `simArguments()`), and runs tevra-cli on it.
class Programs : public ::testing::Test {
  protected:
    virtual QStringList simArguments() const { return {}; }
    void SetUp() override {
        link_ = scratch_.file(QStringLiteral("drive"));
        sim_.setProgram(test::programDir() + QStringLiteral("/tevra-drive-sim"));
        sim_.setArguments(QStringList{QStringLiteral("--link"), link_, QStringLiteral("--quiet"),
                                      QStringLiteral("--program-dir"), test::programDir()} +
                          simArguments());
        sim_.start();
        ASSERT_TRUE(sim_.waitForStarted(5000));
        const QString first = simLine();
        ASSERT_TRUE(first.startsWith(QLatin1String("ready "))) << first.toStdString();
    }
    void TearDown() override {
        sim_.write("quit\n");
        sim_.closeWriteChannel();
        if (!sim_.waitForFinished(5000)) {
            sim_.kill();
            sim_.waitForFinished(2000);
        }
    }

    // One line of the simulator's output.
    QString simLine() {
        while (!sim_.canReadLine()) {
            if (!sim_.waitForReadyRead(5000)) {
                return QString();
            }
        }
        return QString::fromLocal8Bit(sim_.readLine()).trimmed();
    }
    // Runs a command on the simulator and returns its first output line.
    QString simCommand(const QString& command) {
        sim_.write((command + QLatin1Char('\n')).toLocal8Bit());
        return simLine();
    }

    struct Result {
        int exitCode = -1;
        QString out;
        QString err;
    };
    Result cli(QStringList args) {
        QProcess p;
        args.prepend(link_);
        args.prepend(QStringLiteral("--port"));
        p.start(test::programDir() + QStringLiteral("/tevra-cli"), args);
        p.waitForFinished(20000);
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
                QString::fromLocal8Bit(p.readAllStandardError())};
    }

    test::ScratchDir scratch_;
    QString link_;
    QProcess sim_;
};

}  // namespace tevra::test
