#pragma once

// The tool as a user runs it, beside the simulated drive program (header only: the test
// programs that include it link the windows).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSize>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

#include "TestSupport.h"
#include "WidgetApp.h"
#include "description/ProtectedTextFile.h"
#include "shell/AppContext.h"
#include "shell/DemoDrive.h"
#include "shell/ProgramMain.h"
#include "shell/QtUserDialogs.h"
#include "shell/StartupCheck.h"
#include "shell/TframConnect.h"
#include "shell/TfrmMain.h"

namespace tevra::test {

// A scratch program folder laid out from the build's (System/, Source/, DriType.dat and the
// settings of a fresh installation), and tevra-drive-sim started as a process on a
// pseudo-terminal at station 1, 115200 baud, as the demo mode runs it. openWindows() then
// starts the tool on that folder: the start-up check, the context, the windows. Messages open
// as boxes that do not block; every one is recorded in dialogs_.shown.
//
// Skips the test when the drive program is not built. A fixture that adds to SetUp() calls
// this one first and returns when it skipped or failed.
class SessionTest : public ::testing::Test {
  protected:
    enum class Role { User, Administrator };

    // Further arguments for the drive program ("--no-pace" ...).
    virtual QStringList driveArguments() const { return {}; }

    void SetUp() override {
        widgetApp();
        if (!QFileInfo(DemoDrive::programPath(programDir())).isExecutable()) {
            GTEST_SKIP() << "the simulated drive program is not built";
        }
        ASSERT_TRUE(copyProgramDescriptions(program_));
        // The build's own Config.ini keeps what a run from the build tree saved.
        ASSERT_TRUE(
            QFile::copy(sourceDir() + QStringLiteral("/demo/program/Config.ini"), configPath()));
        QFile(configPath()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        drive_.setExtraArguments(driveArguments());
        QString error;
        ASSERT_TRUE(drive_.start(programDir(), 1, 115200, &error)) << error.toStdString();
    }
    void TearDown() override {
        closeBoxes();
        main_.reset();
        drive_.stop();
    }

    QString configPath() const { return program_.file(QStringLiteral("Config.ini")); }

    // Starts the tool: the plain copies of the system files as the start of the program
    // makes them, the context for `role`, the windows, shown (at `size` when given).
    void openWindows(Role role, QSize size = QSize()) {
        ctx_.folders = ProgramFolders(program_.path(), program_.path());
        ASSERT_TRUE(
            RunStartupCheck(ctx_.folders, [&](const QString& relative, const QString& plain) {
                return ExtractProtectedFile(ctx_.folders, relative, plain).ok();
            }).ok());
        ctx_.config = IniFile(ctx_.folders.configIniPath());
        ctx_.AdministratorMode = role == Role::Administrator;
        dialogs_.setNonBlocking(true);
        ctx_.dialogs = &dialogs_;
        SetUpDriveLink(ctx_);
        main_ = CreateWindows(ctx_, nullptr);
        main_->ApplyLateSettings();
        if (size.isValid()) {
            main_->resize(size);
        }
        main_->show();
    }

    // Connects with the connection page's button, on the drive's terminal.
    void connect() {
        TframConnect* page = main_->framConnect();
        page->addPortItem(drive_.devicePath());
        page->selectPort(drive_.devicePath());
        page->LinkBut()->click();
        ASSERT_TRUE(ctx_.link->isConnected());
    }

    // Runs the event loop until the condition holds or the time is up.
    static bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > timeoutMs) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }

    // A click as a user makes it (at `at`, or the middle): not so soon after the last one
    // that the two make a double click.
    static void click(QWidget* w, QPoint at = QPoint()) {
        ASSERT_NE(w, nullptr);
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        QTest::mouseClick(w, Qt::LeftButton, {}, at);
    }

    static void closeBoxes() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QMessageBox*>(w) && w->isVisible()) {
                w->close();
            }
        }
    }

    // The messages shown since the last call, the boxes closed.
    std::vector<QString> messages() {
        std::vector<QString> out;
        for (size_t i = seen_; i < dialogs_.shown.size(); ++i) {
            out.push_back(dialogs_.shown[i].text);
        }
        seen_ = dialogs_.shown.size();
        closeBoxes();
        return out;
    }

    // Presses a button of `in`, as a user clicks it, and returns the messages it showed.
    std::vector<QString> press(QWidget* in, const char* name) {
        auto* button = in->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        if (button == nullptr) {
            return {};
        }
        EXPECT_TRUE(button->isVisible() && button->isEnabled()) << name;
        messages();
        click(button);
        QCoreApplication::processEvents();
        return messages();
    }

    // Saves the widget as NAME.png in TEVRA_SCREENSHOT_DIR when that is set.
    static void screenshot(QWidget* widget, const char* name) {
        const QString dir = qEnvironmentVariable("TEVRA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(dir);
            QCoreApplication::processEvents();
            widget->grab().save(dir + u'/' + QString::fromLatin1(name) + QStringLiteral(".png"));
        }
    }

    ScratchDir program_;
    DemoDrive drive_;
    AppContext ctx_;
    QtUserDialogs dialogs_;
    std::unique_ptr<TfrmMain> main_;

  private:
    size_t seen_ = 0;
};

}  // namespace tevra::test
