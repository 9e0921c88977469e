/*
 * Tests the parameter-file operations against a simulated drive. A backup reads each parameter
 * word over the link and writes a GBK-encoded INI file. An import checks the file's [ID] keys and
 * then writes the values into the drive's three EEPROM images. A view copies a file's values into
 * a grid, and ParameterFileButtons wraps all three with file dialogs and folders kept in a config.
 * The fixture seeds each drive RAM word p with p*7+1, so every expected value can be worked out
 * from its Pr number. Dialogs and progress go to recorders, and a fixed clock makes the DateTime
 * key predictable.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "ParameterTestSupport.h"
#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "ini/IniFile.h"
#include "parameters/DialogReadFailures.h"
#include "parameters/EepromImages.h"
#include "parameters/ParameterFiles.h"
#include "parameters/ParameterGridModel.h"
#include "shell/ProgramFolders.h"
#include "shell/TipMessages.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

// Command codes used to pick the backup's word reads and the import's EEPROM writes out of the
// simulated drive's request log.
constexpr int kReadWord = 0x10, kWriteEeprom = 0x1B;

// The connected drive's identity. DriTypeLab is the type that import compares with a file's
// HardType, and SoftVerLab is the version compared with ParaVer. SoftNoteLab holds a non-ASCII
// character, which the expected backup text carries through toGbk.
DriveIdentityTexts Identity() {
    DriveIdentityTexts id;
    id.ModelName = QStringLiteral("TVD-A04");
    id.DriTypeLab = QStringLiteral("TVD-A04");
    id.SoftVerLab = QStringLiteral("V1.06");
    id.DriUseIDLab = QStringLiteral("GENERAL");
    id.SoftNoteLab = QStringLiteral(u"TVDA-DSPα0106");
    id.SoftDateLab = QStringLiteral("TVDA04-2403");
    return id;
}

class ParameterFilesTest : public test::SimDriveTest {
  protected:
    // Both program roots point at the scratch directory, so PraSave paths and written files stay
    // inside it. The seed gives, for example, Pr 0x10 = 16*7+1 = 113.
    void SetUp() override {
        test::SimDriveTest::SetUp();
        folders_ = ProgramFolders(dir_.path(), dir_.path());
        for (uint32_t p = 0; p < 0x400; ++p) {
            drive().setRam(p, static_cast<uint16_t>(p * 7 + 1));
        }
    }

    // The clock lambda returns a fixed time, which appears verbatim as DateTime in the expected
    // backup file and in the note viewer.
    ParameterFileContext context() {
        return ParameterFileContext{
            link(),    dialogs_, failures_,
            progress_, folders_, [] { return QDateTime({2026, 12, 11}, {14, 3, 7}); }};
    }

    // The note callback records each prompt and returns the given note, where std::nullopt acts as
    // a cancelled note editor. The default {"a","b"} becomes the last two viewer labels in the
    // import tests. The extra type argument is written as ParDrvID.
    bool backup(const QString& file, std::optional<QStringList> note = QStringList{"a", "b"}) {
        ParameterFileContext ctx = context();
        return BackupParameters(ctx, file, Identity(), QStringLiteral("TVD-A02"),
                                [&](const QString& prompt) {
                                    prompts_.push_back(prompt);
                                    return note;
                                });
    }

    test::ScratchDir dir_;
    ProgramFolders folders_;
    test::RecordingDialogs dialogs_;
    // Read failures are reported through the same dialog recorder, so each failed read shows up in
    // dialogs_.entries next to the operation's own messages.
    DialogReadFailures failures_{dialogs_};
    test::RecordingProgress progress_;
    std::vector<QString> prompts_;
};

// The file lists Pr 0 through 0x1FF, so PraLen is 511 but 512 words are read. Each key is the
// uppercase hex number padded to two digits, and each value is the decimal RAM word. For example,
// Pr 0x1A gives "1A=183" and Pr 0x100 gives "100=1793". The note lines are joined between % signs,
// and LineNum counts them.
TEST_F(ParameterFilesTest, BackupWritesTheDrivesRamValuesInFileOrder) {
    const QString file = dir_.file("drive.dpm");
    ASSERT_TRUE(backup(file, QStringList{QStringLiteral(u"第一行"), "second"}));
    QByteArray expected =
        toGbk(QStringLiteral(u"[ParaNote]\r\n"
                             "DriType=TVD-A04\r\n"
                             "DateTime=2026-12-11 14:03:07\r\n"
                             "ParaNote=%第一行%second%\r\n"
                             "LineNum=2\r\n"
                             "[BottomSoft]\r\n"
                             "BottomSoftTy=TVD-A04\r\n"
                             "BottomSoftVer=V1.06\r\n"
                             "BottomSoftUseID=GENERAL\r\n"
                             "BottomSoftNote=TVDA-DSPα0106\r\n"
                             "BottomSoftDate=TVDA04-2403\r\n"
                             "[ID]\r\n"
                             "ParDrvID=TVD-A02\r\n"
                             "HardType=TVD-A04\r\n"
                             "ParaVer=V1.06\r\n"
                             "ParaStrAdr=0000\r\n"
                             "PraLen=511\r\n"
                             "[PraVal]\r\n"));
    // The key uses rightJustified only to pad: numbers above 0xFF keep all three digits.
    for (uint32_t p = 0; p <= 511; ++p) {
        expected += QByteArray::number(p, 16).toUpper().rightJustified(2, '0') + "=" +
                    QByteArray::number(static_cast<uint16_t>(p * 7 + 1)) + "\r\n";
    }
    EXPECT_EQ(dir_.read("drive.dpm"), expected);
    EXPECT_EQ(prompts_, std::vector<QString>{QStringLiteral(u"在此输入参数备注")});
    // There is one read request per parameter. The bar runs 0..511 in 512 steps, and the progress
    // window is hidden again once the backup returns.
    EXPECT_EQ(test::RequestsOf(drive(), kReadWord).size(), 512u);
    EXPECT_EQ(progress_.texts.front(), QStringLiteral(u"参数备份..."));
    EXPECT_EQ(progress_.barMaximum, 511);
    EXPECT_EQ(progress_.steps, 512);
    EXPECT_FALSE(progress_.shown);
    EXPECT_TRUE(dialogs_.entries.empty());

    // Read back: two note lines and one empty line.
    const BackupFileInfo info = ReadBackupFileInfo(IniFile(file));
    EXPECT_EQ(info.noteLines(), QStringList({QStringLiteral(u"第一行"), "second", ""}));
}

// The drive answers 0x80 requests and then stays silent for the rest of the test. The first backup
// fails at Pr 0x80 and the second fails at Pr 00. Neither touches the chosen file.
TEST_F(ParameterFilesTest, ABackupThatStopsLeavesTheChosenFileAsItWas) {
    dir_.write("old.dpm", "an older backup");
    // Pr 0 .. 0x7F are answered, then the drive falls silent.
    drive().setStopAfterRequests(0x80);
    EXPECT_FALSE(backup(dir_.file("old.dpm")));
    EXPECT_FALSE(backup(dir_.file("new.dpm")));
    EXPECT_EQ(dir_.read("old.dpm"), QByteArray("an older backup"));
    EXPECT_FALSE(QFile::exists(dir_.file("new.dpm")));
    // Only old.dpm is left in the folder, so neither failed backup leaves a partial or side file
    // behind.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList({"old.dpm"}));
    // Per backup: the failed read and its retry after 10 ms each report, then the stop.
    ASSERT_EQ(dialogs_.entries.size(), 6u);
    EXPECT_EQ(dialogs_.entries[0].text, QStringLiteral(u"读取参数失败，参数号: 80"));
    EXPECT_EQ(dialogs_.entries[1].text, QStringLiteral(u"读取参数失败，参数号: 80"));
    EXPECT_EQ(dialogs_.entries[2].text,
              QStringLiteral(u"通信出错！参数号: 80,参数备份失败！请稍候重试！"));
    EXPECT_EQ(dialogs_.entries[2].caption, caption::information());
    EXPECT_EQ(dialogs_.entries[2].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs_.entries[3].text, QStringLiteral(u"读取参数失败，参数号: 00"));
}

// One word read goes unanswered. The retry succeeds, so Pr 00 holds 0*7+1 = 1, and only the first
// failure is shown.
TEST_F(ParameterFilesTest, AReadThatFailsOnceIsRetried) {
    drive().addFault({sim::FaultKind::NoReply, kReadWord, 1, 0});
    EXPECT_TRUE(backup(dir_.file("retry.dpm")));
    EXPECT_EQ(IniFile(dir_.file("retry.dpm")).readString("PraVal", "00"), QStringLiteral("1"));
    EXPECT_EQ(dialogs_.entries.size(), 1u);
}

// Cancelling the note happens before any request or dialog. With the link down, the backup shows
// TipMessages entry 2 and creates no file.
TEST_F(ParameterFilesTest, ACancelledNoteOrAMissingLinkWritesNothing) {
    EXPECT_FALSE(backup(dir_.file("a.dpm"), std::nullopt));
    EXPECT_TRUE(test::NativeRequests(drive()).empty());
    EXPECT_TRUE(dialogs_.entries.empty());
    link().setConnected(false);
    EXPECT_FALSE(backup(dir_.file("a.dpm")));
    EXPECT_FALSE(QFile::exists(dir_.file("a.dpm")));
    ASSERT_EQ(dialogs_.entries.size(), 1u);
    EXPECT_EQ(dialogs_.entries[0].text, TipMessages()[2]);
}

// Each import file comes from a real backup of the fixture's drive, so its [PraVal] values are the
// seeded RAM words. Only the [ID] keys under test are then rewritten.
class ImportFileTest : public ParameterFilesTest {
  protected:
    // A backup of this drive, with the [ID] keys replaced.
    QString file(const QString& hardType, const std::optional<QString>& start,
                 const QString& version) {
        const QString name = dir_.file("import.dpm");
        EXPECT_TRUE(backup(name));
        IniFile ini(name);
        ini.writeString("ID", "HardType", hardType);
        ini.writeString("ID", "ParaVer", version);
        // With std::nullopt the key is removed, which covers a file that has no start address at
        // all.
        if (start) {
            ini.writeString("ID", "ParaStrAdr", *start);
        } else {
            ini.deleteKey("ID", "ParaStrAdr");
        }
        ini.save();
        // The backup's reads and dialogs are cleared here, so the import assertions see only what
        // the import does.
        dialogs_.entries.clear();
        drive().clearLog();
        return name;
    }

    // By default the last Pr is 0x0F, so 16 parameters are written to three images each: 48 EEPROM
    // writes. The viewer callback records what it is shown and returns viewerAnswer_.
    bool import(const QString& name, uint32_t last = 0x0F) {
        ParameterFileContext ctx = context();
        return ImportParameterFile(ctx, name, last, {}, Identity(), confirmed_,
                                   [this](const NoteViewContent& c) {
                                       viewed_.push_back(c);
                                       return viewerAnswer_;
                                   });
    }

    // Filled by the import with the identity it accepted. It stays empty when the note viewer is
    // cancelled.
    ConfirmedFileIdentity confirmed_;
    std::vector<NoteViewContent> viewed_;
    bool viewerAnswer_ = true;
};

// The type is compared without regard to case. The start address must be present and equal to
// 0000, or TipMessages entry 16 is shown. A different version only asks a question, answered from
// dialogs_.answers, and the answer decides whether anything is written. Note that confirmed_ is
// shared by all cases, and the first case fills it.
TEST_F(ImportFileTest, ChecksTheFileBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        QString hardType;
        std::optional<QString> start;
        QString version;
        std::vector<bool> answers;
        bool imported;
        QString message;
    };
    const Case cases[] = {
        {"type differs only in case", "tvd-a04", "0000", "V1.06", {}, true, QString()},
        {"type differs",
         "TVD-A08",
         "0000",
         "V1.06",
         {},
         false,
         QStringLiteral(u"驱动器底层软件信息号不一致(当前驱动器信息号: TVD-A04，备份参数信息号: "
                        u"TVD-A08)，参数不能导入！")},
        {"no start address", "TVD-A04", std::nullopt, "V1.06", {}, false, TipMessages()[16]},
        {"start address not 0", "TVD-A04", "0010", "V1.06", {}, false, TipMessages()[16]},
        {"version differs, No",
         "TVD-A04",
         "0000",
         "V1.07",
         {false},
         false,
         QStringLiteral(u"参数版本不同，(当前参数版本: V1.06，导入参数版本: V1.07)，是否继续？")},
        {"version differs, Yes",
         "TVD-A04",
         "0000",
         "v1.07",
         {true},
         true,
         QStringLiteral(u"参数版本不同，(当前参数版本: V1.06，导入参数版本: v1.07)，是否继续？")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = file(c.hardType, c.start, c.version);
        dialogs_.answers = c.answers;
        EXPECT_EQ(import(name), c.imported);
        // On success this is 16 parameters times 3 images = 48 writes. Every rejection happens
        // before any EEPROM request.
        EXPECT_EQ(test::RequestsOf(drive(), kWriteEeprom).size(), c.imported ? 48u : 0u);
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(dialogs_.entries.empty());
            EXPECT_EQ(dialogs_.entries[0].text, c.message);
            // Only the version cases ask a question, and they are exactly the cases with an answer
            // queued.
            EXPECT_EQ(dialogs_.entries[0].question, !c.answers.empty());
        } else {
            EXPECT_TRUE(dialogs_.entries.empty());
        }
        EXPECT_EQ(confirmed_.DriveType, QStringLiteral("TVD-A04"));
    }
}

// Cancelling in the viewer sends nothing and leaves confirmed_ empty. The viewer gets ten fixed
// labels followed by one line per note entry. The empty string left by split after the final '|'
// matches the empty third note line. The fifth value is the file's software note, the eighth its
// DateTime, and the second line's value is underlined in blue.
TEST_F(ImportFileTest, TheNoteViewerShowsTheFileAndCanCancel) {
    const QString name = file("TVD-A04", "0000", "V1.06");
    viewerAnswer_ = false;
    EXPECT_FALSE(import(name));
    EXPECT_TRUE(test::NativeRequests(drive()).empty());
    EXPECT_TRUE(confirmed_.DriveType.isEmpty());
    ASSERT_EQ(viewed_.size(), 1u);
    const NoteViewContent& c = viewed_[0];
    EXPECT_EQ(c.caption, QStringLiteral(u"导入参数备注"));
    EXPECT_EQ(c.confirmHint, QStringLiteral(u"核对参数信息，点击确定参数将被导入。"));
    QStringList labels, values;
    for (const NoteViewLine& l : c.lines) {
        labels.append(l.label);
        values.append(l.value);
    }
    const QStringList expected = QString::fromUtf16(
                                     u"底层软件信息：|信息号：|版本：|应用类型：|"
                                     u"备注：|升级日期：|备份信息：|备份时间：|"
                                     u"型号：|详细说明：|a|b|")
                                     .split('|');
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(values[4], QStringLiteral("TVDA-DSPa0106"));
    EXPECT_EQ(values[7], QStringLiteral("2026-12-11 14:03:07"));
    EXPECT_TRUE(c.lines[1].valueStyle.underline);
    EXPECT_EQ(c.lines[1].valueStyle.colour, StyleColour::Blue);
}

// LastGridPrNumber reads the last data row's column 0 as hex and accepts a "Pr" prefix. An
// unparseable cell such as "xyz" leaves the result at 0x14F, while "1A" replaces it.
TEST_F(ImportFileTest, OnlyTheGridsParametersAreImported) {
    const QString name = file("TVD-A04", "0000", "V1.06");
    ParameterGridModel grid;
    grid.setDataRows({{"00", "a", ""}, {"Pr14F", "b", ""}});
    EXPECT_EQ(LastGridPrNumber(grid), 0x14Fu);
    grid.setCell(2, 0, "xyz");
    EXPECT_EQ(LastGridPrNumber(grid), 0x14Fu);
    grid.setCell(2, 0, "1A");
    EXPECT_EQ(LastGridPrNumber(grid), 0x1Au);
    EXPECT_TRUE(import(name, LastGridPrNumber(grid)));
    // Pr 0..0x1A is 0x1B parameters times 3 images = 81 writes. Image 1 receives Pr 0x1A = 26*7+1
    // = 183, and Pr 0x1B in image 0 is left at 0xFFFF.
    EXPECT_EQ(test::RequestsOf(drive(), kWriteEeprom).size(), 3u * 0x1B);
    EXPECT_EQ(drive().parameterImage(1, 0x1A), 0x1Au * 7 + 1);
    EXPECT_EQ(drive().parameterImage(0, 0x1B), 0xFFFFu);
}

// Grid rows are matched to file keys without regard to case, so the "0a" row takes the value of
// key 0A. Values are trimmed and shown after three spaces. A row with no key, such as 0B, shows 未知
// with the same prefix. The note viewer shows the file's DriType. The confirmed version comes from
// Identity(), and the drive is never contacted.
TEST_F(ParameterFilesTest, ViewShowsTheFilesValuesInTheGrid) {
    dir_.write("view.dpm",
               "[ParaNote]\r\nDriType=TVD-A08\r\nParaNote=%x%\r\nLineNum=1\r\n"
               "[PraVal]\r\n00=12\r\n0A= 7 \r\n");
    ParameterGridModel grid;
    grid.setDataRows({{"00", "a", "   1"}, {"0a", "b", "   2"}, {"0B", "c", "   3"}});
    ParameterFileContext ctx = context();
    ConfirmedFileIdentity confirmed;
    std::vector<NoteViewContent> viewed;
    const auto viewer = [&](const NoteViewContent& c) {
        viewed.push_back(c);
        return true;
    };
    EXPECT_TRUE(ViewParameterFile(ctx, dir_.file("view.dpm"), grid, Identity(), confirmed, viewer));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("   12"));
    EXPECT_EQ(grid.cell(2, 2), QStringLiteral("   7"));
    EXPECT_EQ(grid.cell(3, 2), QStringLiteral(u"   未知"));
    ASSERT_EQ(viewed.size(), 1u);
    EXPECT_EQ(viewed[0].caption, QStringLiteral(u"查看参数备注"));
    EXPECT_EQ(viewed[0].lines[2].value, QStringLiteral("TVD-A08"));
    EXPECT_EQ(confirmed.Version, QStringLiteral("V1.06"));
    EXPECT_TRUE(test::NativeRequests(drive()).empty());

    // Another extension leaves the values as they are.
    dir_.write("view.txt", "[PraVal]\r\n00=99\r\n");
    // Only .dpm and .dwt files load values. This .txt file is still viewed successfully, but the
    // grid keeps 12.
    EXPECT_TRUE(ViewParameterFile(ctx, dir_.file("view.txt"), grid, Identity(), confirmed, viewer));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("   12"));
}

// A .dwt file keeps its identity under numbered keys in [ID]. Its HardType1 differs from the
// drive's type, so the user is asked whether to continue. After Yes, the value is copied as
// written, leading zeros included, and Driver1Type is shown as the file's type.
TEST_F(ParameterFilesTest, ViewingAWaveFileAsksAboutADifferentDrive) {
    dir_.write("wave.dwt",
               "[ID]\r\nDriver1Type=TVD-A04\r\nHardType1=TVD-A08\r\n"
               "HardType1=TVD-A08\r\nParaVer1=V1.06\r\n[PraVal]\r\n00=00012\r\n");
    ParameterGridModel grid;
    grid.setDataRows({{"00", "a", ""}});
    ParameterFileContext ctx = context();
    ConfirmedFileIdentity confirmed;
    std::vector<NoteViewContent> viewed;
    dialogs_.answers = {true};
    EXPECT_TRUE(ViewParameterFile(ctx, dir_.file("wave.dwt"), grid, Identity(), confirmed,
                                  [&](const NoteViewContent& c) {
                                      viewed.push_back(c);
                                      return true;
                                  }));
    EXPECT_EQ(viewed[0].lines[2].value, QStringLiteral("TVD-A04"));
    // Asked once: the UTF-8 reading of a plain text is the same text.
    ASSERT_EQ(dialogs_.entries.size(), 1u);
    EXPECT_EQ(
        dialogs_.entries[0].text,
        QStringLiteral(u"驱动器底层软件信息号不一致(当前驱动器信息号: TVD-A04，备份参数信息号: "
                       u"TVD-A08)，是否继续？"));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("   00012"));

    // Answering No makes the view return false before any value is copied, so the marker "x"
    // survives.
    dialogs_.answers = {false};
    grid.setCell(1, 2, "x");
    EXPECT_FALSE(ViewParameterFile(ctx, dir_.file("wave.dwt"), grid, Identity(), confirmed,
                                   [](const NoteViewContent&) { return true; }));
    EXPECT_EQ(grid.cell(1, 2), QStringLiteral("x"));
}

// The buttons are wired to recorders. The file dialog logs each request and returns chosen_, the
// note editor always returns one line, the viewer always accepts, and disconnect counts its calls
// and drops the link.
class FileButtonsTest : public ParameterFilesTest {
  protected:
    ParameterFileButtons buttons(ParameterFileContext& ctx) {
        ParameterFileButtons b(ctx, config_);
        b.chooseFile = [this](const FileDialogRequest& r) -> std::optional<QString> {
            requests_.push_back(r);
            return chosen_;
        };
        b.editNote = [](const QString&) { return QStringList{"n"}; };
        b.viewNote = [](const NoteViewContent&) { return true; };
        b.disconnect = [this] {
            ++disconnects_;
            link().setConnected(false);
        };
        return b;
    }

    // Holds the remembered save and open folders under SystemSet.
    IniFile config_;
    std::vector<FileDialogRequest> requests_;
    std::optional<QString> chosen_;
    int disconnects_ = 0;
};

// A chosen path without an extension gets ".dpm" added. The suggested name comes from the drive
// type, and the first start folder is PraSave under the program path. The chosen folder is stored
// with a trailing "/". The import then takes the grid's last Pr 03, so it writes 4 parameters
// times 3 images = 12 EEPROM words.
TEST_F(FileButtonsTest, BackupAndImportRememberTheirFolders) {
    ParameterFileContext ctx = context();
    ParameterFileButtons b = buttons(ctx);
    QDir(dir_.path()).mkpath("saves");
    chosen_ = dir_.file("saves/first");
    ASSERT_TRUE(b.Backup(Identity(), {}));
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].title, QStringLiteral(u"参数保存"));
    EXPECT_EQ(requests_[0].fileName, QStringLiteral("TVD-A04.dpm"));
    EXPECT_EQ(requests_[0].startFolder, folders_.programPath("PraSave\\"));
    EXPECT_TRUE(QFile::exists(dir_.file("saves/first.dpm")));
    EXPECT_EQ(config_.readString("SystemSet", "PraSavePath"), dir_.file("saves") + "/");
    EXPECT_EQ(dialogs_.entries.back().text, TipMessages()[48]);

    ParameterGridModel grid;
    grid.setDataRows({{"00", "a", ""}, {"03", "b", ""}});
    chosen_ = dir_.file("saves/first.dpm");
    ASSERT_TRUE(b.Import(grid, {}, Identity(), *std::make_unique<ConfirmedFileIdentity>()));
    EXPECT_EQ(requests_[1].title, QStringLiteral(u"导入备份参数"));
    EXPECT_EQ(requests_[1].filter, QStringLiteral(u"参数文件(*.dpm)|*.dpm|*.*|*.*"));
    EXPECT_EQ(config_.readString("SystemSet", "PraOpenPath"), dir_.file("saves") + "/");
    EXPECT_EQ(dialogs_.entries.back().text, TipMessages()[33]);
    EXPECT_EQ(test::RequestsOf(drive(), kWriteEeprom).size(), 12u);
}

// With entries set, the backup and the import both know that Pr02 is Int32.
TEST_F(FileButtonsTest, ALast32BitParameterImportsItsHighWord) {
    // Pr02 is the last parameter of the grid and 32-bit: its high half is word 3.
    drive().setRam(2, 0x5678);
    drive().setRam(3, 0x1234);
    ParameterFileContext ctx = context();
    ParameterFileButtons b = buttons(ctx);
    const ParameterList entries = {test::Entry(0x00, "Uint16", "0"),
                                   test::Entry(0x02, "Int32", "0")};
    b.entries = &entries;
    chosen_ = dir_.file("wide");
    ASSERT_TRUE(b.Backup(Identity(), {}));
    // Zeroing both words in every image ensures that the check below sees values written by the
    // import, not values left over from before.
    for (int image = 0; image < 3; ++image) {
        drive().setEepromWord(EepromImageAddress(image, 2), 0);
        drive().setEepromWord(EepromImageAddress(image, 3), 0);
    }
    ParameterGridModel grid;
    grid.setDataRows({{"00", "a", ""}, {"02", "b", ""}});
    chosen_ = dir_.file("wide.dpm");
    ConfirmedFileIdentity confirmed;
    ASSERT_TRUE(b.Import(grid, {}, Identity(), confirmed));
    for (int image = 0; image < 3; ++image) {
        // Low word 0x5678 from RAM word 2 and high word 0x1234 from RAM word 3 make 0x12345678 in
        // each image.
        EXPECT_EQ(drive().parameterImage(image, 2, true), 0x12345678u) << image;
    }
}

// An administrator is first asked to confirm the grid's last Pr in hex, with a warning icon.
// Answering No returns false before the file dialog opens.
TEST_F(FileButtonsTest, TheAdministratorConfirmsTheImportLength) {
    ParameterFileContext ctx = context();
    ParameterFileButtons b = buttons(ctx);
    b.administrator = true;
    ParameterGridModel grid;
    grid.setDataRows({{"00", "a", ""}, {"14F", "b", ""}});
    dialogs_.answers = {false};
    ConfirmedFileIdentity confirmed;
    EXPECT_FALSE(b.Import(grid, {}, Identity(), confirmed));
    ASSERT_EQ(dialogs_.entries.size(), 1u);
    EXPECT_EQ(dialogs_.entries[0].text,
              QStringLiteral(u"准备导入参数，请确认要导入的参数长度为14F(Hex)！"));
    EXPECT_EQ(dialogs_.entries[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(requests_.empty());
}

// Viewing needs the link down. Answering No to TipMessages entry 1 keeps the connection and opens
// no dialog. Answering Yes calls disconnect once, then opens a file dialog whose filter also
// offers .dwt. Here that dialog is cancelled, so the view returns false.
TEST_F(FileButtonsTest, ViewWhileConnectedAsksToDisconnectFirst) {
    ParameterFileContext ctx = context();
    ParameterFileButtons b = buttons(ctx);
    ParameterGridModel grid;
    ConfirmedFileIdentity confirmed;
    dialogs_.answers = {false};
    EXPECT_FALSE(b.View(grid, Identity(), confirmed));
    EXPECT_TRUE(link().isConnected());
    EXPECT_TRUE(requests_.empty());
    EXPECT_EQ(dialogs_.entries[0].text, TipMessages()[1]);

    dialogs_.answers = {true};
    chosen_ = std::nullopt;
    EXPECT_FALSE(b.View(grid, Identity(), confirmed));
    EXPECT_EQ(disconnects_, 1);
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(requests_[0].filter,
              QStringLiteral(u"参数文件(*.dpm)|*.dpm|波形文件(*.dwt)|*.dwt|*.*|*.*"));

    // Disconnected, the backup and import buttons only say so.
    EXPECT_FALSE(b.Backup(Identity(), confirmed));
    // Both buttons show TipMessages entry 2 with the error caption and open no file dialog, so the
    // request count stays at one.
    EXPECT_FALSE(b.Import(grid, {}, Identity(), confirmed));
    EXPECT_EQ(dialogs_.entries.back().text, TipMessages()[2]);
    EXPECT_EQ(dialogs_.entries.back().caption, caption::error());
    EXPECT_EQ(requests_.size(), 1u);
}

}  // namespace
}  // namespace tevra
