// The encoder parameter window's core: the .edp file, its backup and import against the
// simulated drive, the read-only version and the control codes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <mutex>

#include "ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "description/EncoderSection.h"
#include "ini/IniFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/EncoderDialog.h"
#include "parameters/EncoderFile.h"
#include "shell/TipMessages.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

// Command code the simulated drive logs for a single-word RAM write; writes() counts only requests
// with it, so EEPROM writes (0x1B) and reads are left out.
constexpr int kWriteWord = 0x11;

// Creates one QCoreApplication for the process if none exists, because the save tests run a
// QEventLoop with QTimer and signals. argc and argv are static because Qt keeps referring to them
// for the application's lifetime; the instance is never deleted, so later fixtures find it and
// skip creation.
void ensureApp() {
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "tevra_core_parameters_test";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
}

// Pins the exact bytes of an .edp file: GBK text, CRLF endings, and sections in the order
// ParaNote, BottomSoft, ID, PraVal, with a blank line after each but the last. Note lines are
// joined as %line%line% and LineNum counts them, PraLen counts the values, Pr numbers are
// upper-case hex without a prefix, and values are unsigned decimal, so 0xFFFF comes out as 65535.
// Here ParaStrAdr, 1A0, is the number of the last entry.
TEST(EncoderFile, LinesOfAFixture) {
    BackupHeader h;
    h.DriType = QStringLiteral("TVD-A04");
    h.DateTime = QStringLiteral("2024-03-05 10:20:30");
    h.NoteLines = {QStringLiteral(u"编码器"), QStringLiteral("line 2")};
    h.BottomSoftTy = QStringLiteral("TVD-A04");
    h.BottomSoftVer = QStringLiteral("V1.06");
    h.BottomSoftUseID = QStringLiteral("GENERAL");
    h.BottomSoftNote = QStringLiteral("TVDA-DSP-0106");
    h.BottomSoftDate = QStringLiteral("TVDA04-2403");
    // An empty ParDrvID is still written, as "ParDrvID=" with nothing after it.
    h.ParDrvID = QString();
    h.HardType = QStringLiteral("TVD-A04");
    h.ParaVer = QStringLiteral("V1.06");
    const QByteArray bytes =
        BackupFileBytes(EncoderFileLines(h, {{0x190, 2}, {0x19A, 4060}, {0x1A0, 0xFFFF}}));
    const QByteArray expected = toGbk(QStringLiteral(
        u"[ParaNote]\r\nDriType=TVD-A04\r\nDateTime=2024-03-05 10:20:30\r\n"
        u"ParaNote=%编码器%line 2%\r\nLineNum=2\r\n\r\n"
        u"[BottomSoft]\r\nBottomSoftTy=TVD-A04\r\nBottomSoftVer=V1.06\r\n"
        u"BottomSoftUseID=GENERAL\r\nBottomSoftNote=TVDA-DSP-0106\r\n"
        u"BottomSoftDate=TVDA04-2403\r\n\r\n"
        u"[ID]\r\nParDrvID=\r\nHardType=TVD-A04\r\nParaVer=V1.06\r\nParaStrAdr=1A0\r\n\r\n"
        u"[PraVal]\r\nPraLen=3\r\n190=2\r\n19A=4060\r\n1A0=65535\r\n"));
    // A byte comparison, so any change of encoding, line ending or key order fails here.
    EXPECT_EQ(bytes, expected);
}

// Fixture with the encoder description loaded from the program folder and the simulated drive
// answering for every entry; a failed ASSERT in SetUp skips the test body.
class EncoderTest : public test::SimDriveTest {
  protected:
    void SetUp() override {
        test::SimDriveTest::SetUp();
        ensureApp();
        const ProgramFolders program(test::programDir(), QDir::tempPath());
        auto description = LoadEncoderDescription(program);
        ASSERT_TRUE(description.ok());
        // These drive strings equal the identity_ texts set below, so the backup header and the
        // drive agree.
        drive().setInfoString(3, QStringLiteral("TVD-A04"));
        drive().setInfoString(5, QStringLiteral("V1.06"));
        QMap<uint16_t, uint16_t> values;
        for (const ParameterEntry& e : description->entries) {
            // Each Pr gets Pr - 0x180 and the encoder version gets 0x203, so Pr195 reads 0x15 = 21
            // and the version shows as 515; the tests below rely on both numbers.
            values[e.PrNumber] = e.PrNumber == kEncoderVersionPr ? 0x203 : e.PrNumber - 0x180;
        }
        drive().setEncoderParameters(values);
        dialog_ = std::make_unique<EncoderDialog>(link(), dialogs_, readFailures_, false);
        dialog_->SetEntries(description->entries);
        // The pause between the two control codes of a save; SaveSendsTheStoreCode... measures at
        // least one second from it, and the failure and capture tests cut it to 10 ms.
        dialog_->controlDelayMs = 1000;
        // Both folders point into the scratch directory, so remembered paths and Config.ini stay
        // inside it.
        folders_ = ProgramFolders(dir_.path(), dir_.path());
        config_ = IniFile(dir_.file("Config.ini"));
        identity_.DriTypeLab = QStringLiteral("TVD-A04");
        identity_.SoftVerLab = QStringLiteral("V1.06");
        dialog_->files.config = &config_;
        dialog_->files.folders = &folders_;
        // Every file dialog is recorded and answered with file_, which is read when the dialog is
        // called, so no window is ever shown.
        dialog_->files.chooseFile = [this](const FileDialogRequest& r) {
            requests_.push_back(r);
            return std::optional<QString>(file_);
        };
        // Note editing and viewing are always accepted, with a fixed one-line note.
        dialog_->files.editNote = [](const QString&) {
            return std::optional<QStringList>(QStringList{QStringLiteral("note")});
        };
        dialog_->files.viewNote = [](const NoteViewContent&) { return true; };
        dialog_->files.identity = [this] { return identity_; };
        file_ = dir_.file("enc.edp");
    }
    // The text of each recorded dialog, oldest first.
    std::vector<QString> texts() const {
        std::vector<QString> out;
        for (const auto& e : dialogs_.entries) {
            out.push_back(e.text);
        }
        return out;
    }
    std::vector<test::Request> writes() { return test::RequestsOf(drive(), kWriteWord); }

    test::ScratchDir dir_;
    ProgramFolders folders_;
    IniFile config_;
    DriveIdentityTexts identity_;
    QString file_;
    std::vector<FileDialogRequest> requests_;
    test::RecordingDialogs dialogs_;
    // Built from dialogs_, which is why dialogs_ is declared above it: members are constructed in
    // declaration order.
    DialogReadFailures readFailures_{dialogs_};
    // Declared last, so the dialog is destroyed before the dialogs_, readFailures_, config_ and
    // folders_ it was given.
    std::unique_ptr<EncoderDialog> dialog_;
};

// The backup writes all 17 values read from the drive, version included; the import then writes
// back 16, every one but the version, to RAM only.
TEST_F(EncoderTest, BackupChangeImportRoundTrip) {
    ASSERT_TRUE(dialog_->BackupEncoderParameters());
    EXPECT_EQ(texts().back(), TipMessages()[60]);
    EXPECT_EQ(requests_.front().title, QStringLiteral(u"编码器参数保存"));
    // The save dialog starts in the program's PraSave folder; after saving, the folder of the
    // chosen file, with a trailing slash, is remembered in Config.ini.
    EXPECT_EQ(requests_.front().startFolder, folders_.programPath(QStringLiteral("PraSave\\")));
    EXPECT_EQ(EncoderPraSavePath(config_, folders_), dir_.path() + u'/');
    const IniFile saved(file_);
    EXPECT_EQ(saved.readString("ID", "ParaStrAdr"), QStringLiteral("1A0"));
    EXPECT_EQ(saved.readString("PraVal", "PraLen"), QStringLiteral("17"));
    // 21 is 0x195 - 0x180 from SetUp, written in decimal.
    EXPECT_EQ(saved.readString("PraVal", "195"), QStringLiteral("21"));

    // The drive's RAM changes; the import writes the file's values back, RAM only, and
    // never the encoder's version.
    for (uint16_t pr = 0x190; pr < 0x1A0; ++pr) {
        drive().setRam(pr, 7);
    }
    drive().setRam(kEncoderVersionPr, 0x111);
    // Log and dialogs are cleared so the counts and the last message below belong to the import
    // alone.
    drive().clearLog();
    dialogs_.entries.clear();
    ASSERT_TRUE(dialog_->ImportEncoderParameters());
    EXPECT_EQ(texts().back(), TipMessages()[61]);
    // 16 is the file's 17 values less the version.
    EXPECT_EQ(writes().size(), 16u);
    EXPECT_EQ(drive().ram(0x195), 0x15);
    EXPECT_EQ(drive().ram(kEncoderVersionPr), 0x111);
    // 0x1B is the EEPROM write command; none may appear.
    EXPECT_EQ(test::RequestsOf(drive(), 0x1B).size(), 0u) << "no EEPROM write";
    EXPECT_TRUE(dialog_->EncoderRefreshRequested);
    // The import's start folder is remembered separately from the backup's, again as the chosen
    // file's folder.
    EXPECT_EQ(EncoderPraOpenPath(config_, folders_), dir_.path() + u'/');
}

// Reads of Pr19A get no reply, so the backup fails midway; the earlier file must be left exactly
// as it was, and the message names the Pr whose read failed.
TEST_F(EncoderTest, ABackupThatStopsWritesNoFile) {
    dir_.write("enc.edp", "old backup");
    // No reply to command 0x10, the word read, on every attempt (kForever), at address 0x19A.
    drive().addFault({sim::FaultKind::NoReply, 0x10, sim::kForever, 0, uint32_t{0x19A}});
    EXPECT_FALSE(dialog_->BackupEncoderParameters());
    EXPECT_EQ(dir_.read("enc.edp"), QByteArray("old backup"));
    EXPECT_EQ(texts().back(), QStringLiteral(u"通信出错！参数号: 19A,参数备份失败！请稍候重试！"));
}

// Each file is refused before any write and with a dialog; an empty expected message, as for
// another drive type, only requires that some dialog appears.
TEST_F(EncoderTest, ImportRefusalsSendNothing) {
    const QByteArray good =
        "[ID]\r\nHardType=TVD-A04\r\nParaVer=V1.06\r\nParaStrAdr=1A0\r\n[PraVal]\r\n190=3\r\n";
    struct Case {
        const char* name;
        QByteArray file;
        QString message;
    };
    const Case cases[] = {
        {"no ParaStrAdr", "[ID]\r\nHardType=TVD-A04\r\nParaVer=V1.06\r\n[PraVal]\r\n190=3\r\n",
         TipMessages()[16]},
        {"start of a parameter file",
         "[ID]\r\nHardType=TVD-A04\r\nParaVer=V1.06\r\nParaStrAdr=0\r\n[PraVal]\r\n190=3\r\n",
         TipMessages()[16]},
        {"another drive type", QByteArray(good).replace("TVD-A04", "TVD-A08"), QString()},
        {"not an integer", good + "195=12.5\r\n",
         QStringLiteral(u"编码器参数文件数值错误，参数号: 195，数值: 12.5")},
        {"too large for a word", good + "196=65536\r\n",
         QStringLiteral(u"编码器参数文件数值错误，参数号: 196，数值: 65536")},
        {"too small for a word", good + "197=-32769\r\n",
         QStringLiteral(u"编码器参数文件数值错误，参数号: 197，数值: -32769")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir_.write("enc.edp", c.file);
        dialogs_.entries.clear();
        drive().clearLog();
        EXPECT_FALSE(dialog_->ImportEncoderParameters());
        EXPECT_TRUE(writes().empty());
        ASSERT_FALSE(dialogs_.entries.empty());
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs_.entries.back().text, c.message);
        }
    }
    // A write that fails is named; the import ends there.
    dir_.write("enc.edp", good + "191=4\r\n192=5\r\n");
    // The file holds 190=3, 191=4, 192=5: Pr190 is written, Pr191 gets no reply, and Pr192 is
    // never sent.
    drive().addFault({sim::FaultKind::NoReply, kWriteWord, sim::kForever, 0, uint32_t{0x191}});
    dialogs_.entries.clear();
    EXPECT_FALSE(dialog_->ImportEncoderParameters());
    EXPECT_EQ(texts().back(), QStringLiteral(u"通信出错！参数号: 191,参数导入失败！请稍候重试！"));
    EXPECT_EQ(drive().ram(0x190), 3);
    EXPECT_NE(drive().ram(0x192), 5);
}

// Row 0 is the heading, and unread values show three spaces then 未知. The last row is the encoder
// version, Pr1A0; writing it sends no request at all and shows only message 59 under the dialog's
// caption.
TEST_F(EncoderTest, VersionIsReadOnlyAndWritesFollowTheParameterPage) {
    ParameterPage& page = dialog_->page();
    EXPECT_EQ(page.grid().cell(0, 1), QStringLiteral(u"参   数   名"));
    EXPECT_EQ(page.grid().cell(1, 2), QStringLiteral(u"   未知"));
    const int last = page.grid().gridRowCount() - 1;
    EXPECT_EQ(page.grid().cell(last, 0), QStringLiteral("1A0"));
    page.SelectRow(last);
    page.setNewValueText(QStringLiteral("5"));
    drive().clearLog();
    dialog_->WriteEncoderParameter();
    EXPECT_EQ(drive().totalRequests(), 0);
    EXPECT_EQ(texts(), std::vector<QString>{TipMessages()[59]});
    EXPECT_EQ(dialogs_.entries.back().caption, EncoderDialog::caption());

    // Pr197 takes effect at the next power-up: the hidden EEPROM choice is selected and
    // stays selected; only the three images are written.
    page.SelectRow(8);
    ASSERT_EQ(page.grid().cell(8, 0), QStringLiteral("197"));
    page.setNewValueText(QStringLiteral("30"));
    dialogs_.entries.clear();
    drive().clearLog();
    dialog_->WriteEncoderParameter();
    // The target chosen for Pr197 remains Eeprom afterwards; writes() holds RAM writes only, so
    // its being empty shows RAM was skipped.
    EXPECT_EQ(page.writeTarget(), ParameterPage::WriteTarget::Eeprom);
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(drive().parameterImage(2, 0x197), 30u);
    EXPECT_EQ(texts().back(), TipMessages()[28]);
    // Pr195 takes effect at once: RAM, then the images, as the choice stayed on EEPROM.
    page.SelectRow(6);
    page.setNewValueText(QStringLiteral("120"));
    dialog_->WriteEncoderParameter();
    EXPECT_EQ(drive().ram(0x195), 120);
    EXPECT_EQ(drive().parameterImage(1, 0x195), 120u);
    EXPECT_EQ(texts().back(), TipMessages()[26]);
    EXPECT_TRUE(dialog_->EncoderRefreshRequested);
    // RunReadService serves the refresh request, clearing the flag and reading the rows again; the
    // version cell shows 515, the 0x203 set in SetUp.
    dialog_->RunReadService();
    EXPECT_FALSE(dialog_->EncoderRefreshRequested);
    EXPECT_EQ(page.grid().cell(last, 2), QStringLiteral("   515"));
}

// A save sends control code 0x51, waits controlDelayMs, then sends 0x52, and reports through
// saveFinished. The frame-log callback appends under a mutex, and the log is read under the same
// mutex once the loop has ended.
TEST_F(EncoderTest, SaveSendsTheStoreCodeASecondAfterTheCopyCode) {
    std::mutex m;
    QStringList log;
    drive().setFrameLog([&](const QString& line) {
        std::lock_guard<std::mutex> lock(m);
        log << line;
    });
    drive().setRam(0x195, 99);
    QEventLoop loop;
    bool ok = false;
    // The loop quits when saveFinished arrives; the 5 s timer quits it anyway if the signal never
    // comes, and ok then stays false.
    QObject::connect(dialog_.get(), &EncoderDialog::saveFinished, &loop, [&](bool result) {
        ok = result;
        loop.quit();
    });
    dialog_->SaveToEncoder();
    // Save is disabled from the start of the sequence until it finishes.
    EXPECT_FALSE(dialog_->saveEnabled());
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(dialog_->saveEnabled());
    EXPECT_TRUE(dialog_->EncoderRefreshRequested);
    // The encoder's stored copy takes Pr195's RAM value, 99.
    EXPECT_EQ(drive().encoderStored().value(0x195), 99);
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(log.size(), 2);
    EXPECT_TRUE(log[0].contains("code 51") && log[1].contains("code 52"));
    // Each log line begins with a time in seconds: the first space-separated field is parsed, and
    // the 1.0 s gap follows from controlDelayMs = 1000.
    const double t0 = log[0].trimmed().section(' ', 0, 0).toDouble();
    const double t1 = log[1].trimmed().section(' ', 0, 0).toDouble();
    EXPECT_GE(t1 - t0, 1.0);
}

// With no reply to 0x52 the save fails, and message 62 is the only dialog. With no reply to 0x50,
// a load re-enables its button and shows message 8, the read failure. With the link down, a save
// shows only message 2.
TEST_F(EncoderTest, AnUnansweredControlCodeIsReported) {
    dialog_->controlDelayMs = 10;
    drive().addFault({sim::FaultKind::NoReply, 0x52});
    QEventLoop loop;
    bool ok = true;
    QObject::connect(dialog_.get(), &EncoderDialog::saveFinished, &loop, [&](bool result) {
        ok = result;
        loop.quit();
    });
    dialog_->SaveToEncoder();
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(ok);
    EXPECT_EQ(texts(), std::vector<QString>{TipMessages()[62]});
    drive().clearFaults();
    drive().addFault({sim::FaultKind::NoReply, 0x50});
    dialogs_.entries.clear();
    dialog_->LoadFromEncoder();
    EXPECT_TRUE(dialog_->loadEnabled());
    EXPECT_EQ(texts(), std::vector<QString>{TipMessages()[8]}) << "a failed read, not a save";
    link().setConnected(false);
    dialogs_.entries.clear();
    dialog_->SaveToEncoder();
    EXPECT_EQ(texts(), std::vector<QString>{TipMessages()[2]});
}

// While *captureRunning is true, each of the five actions shows message 46 and no request reaches
// the drive.
TEST_F(EncoderTest, ActionsAreRefusedDuringACapture) {
    std::atomic<bool> capture{true};
    dialog_->captureRunning = &capture;
    dialog_->page().SelectRow(6);
    dialog_->page().setNewValueText(QStringLiteral("100"));
    drive().clearLog();
    dialog_->WriteEncoderParameter();
    dialog_->LoadFromEncoder();
    dialog_->SaveToEncoder();
    EXPECT_FALSE(dialog_->BackupEncoderParameters());
    EXPECT_FALSE(dialog_->ImportEncoderParameters());
    EXPECT_EQ(texts(), std::vector<QString>(5, TipMessages()[46]));
    EXPECT_EQ(drive().totalRequests(), 0);

    // A capture that starts between 0x51 and 0x52: 0x52 waits for its end.
    capture = false;
    dialog_->controlDelayMs = 10;
    QEventLoop loop;
    bool finished = false;
    QObject::connect(dialog_.get(), &EncoderDialog::saveFinished, &loop, [&](bool) {
        finished = true;
        loop.quit();
    });
    dialog_->SaveToEncoder();
    capture = true;
    QTimer::singleShot(300, [&] {
        EXPECT_EQ(drive().requestCount(0x52), 0);
        capture = false;
    });
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(finished);
    EXPECT_EQ(drive().requestCount(0x52), 1);
}

}  // namespace
}  // namespace tevra
