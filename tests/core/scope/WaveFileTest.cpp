/*
 * Tests the wave file format and the import and save actions built on it. WaveFileBytes turns a
 * WaveFileData into the file's bytes, and ParseWaveFile turns bytes back into data or into a
 * WaveFileError that carries a refusal reason. ImportWave and SaveWave run through a fixture's
 * context and report through its recorded dialogs with TipMessages entries: 47 after a save, 49
 * for a missing file, 50 for a refused file, 51 after an import and 52 when no channel is on.
 * SmallFile is the two-sample file that the format tests write, edit and parse.
 */
#include <gtest/gtest.h>

#include <QDateTime>

#include <functional>

#include "TestSupport.h"
#include "WaveFileFixture.h"
#include "scope/SampleType.h"
#include "scope/WaveFile.h"
#include "scope/WaveFileActions.h"
#include "scope/WaveModel.h"
#include "shell/TipMessages.h"
#include "text/Gbk.h"

namespace tevra {
namespace {

using namespace sample_type;
using test::WaveFileFixture;

WaveFileData SmallFile() {
    WaveFileData d;
    // The blanks around the first field are dropped on writing: it comes out as "TVD-A04".
    d.Identity = {QStringLiteral(" TVD-A04 "), QStringLiteral(u"V1.06版"),
                  QStringLiteral("2403"),      QStringLiteral("GENERAL"),
                  QStringLiteral("0A1B2C3D"),  QStringLiteral(u"一号机")};
    d.NoteLines = {QStringLiteral("ab"), QStringLiteral(u"速度")};
    d.DateTime = QStringLiteral("2026-12-11 14:03:07");
    d.Model = QStringLiteral("TVD-A04");
    // The fields are name, source index, unit and sample type, which the writer emits as
    // Wve1_nNme, Wve1_nIdx, Wve1_nUit and Wve1_nDT.
    d.Channels[0] = {QStringLiteral(u"电机速度"), 2, QStringLiteral("rpm"), kInt16};
    d.Channels[1] = {QStringLiteral("B"), 0, QString(), kUint16};
    d.Channels[2] = {QStringLiteral("C"), 1, QString(), kInt32};
    d.Channels[3] = {QStringLiteral("D"), 3, QString(), 70};  // a code that is never captured
    d.EachDotTime = 0.0625;
    // Each channel is written by its own type. As INT16, 0x0000FFFB becomes -5. As UINT16 (channel
    // 1), 0x12345678 keeps only 0x5678, which is 22136. As INT32, uint32_t(-70000) is written as
    // -70000. Type 70 is written as unsigned, so 0xFFFFFFFF becomes 4294967295.
    d.Samples[0] = {0x0000FFFBu, 7};
    d.Samples[1] = {65000, 0x12345678u};
    d.Samples[2] = {uint32_t(-70000), 1};
    d.Samples[3] = {0x8000, 0xFFFFFFFFu};
    // Present parameters are written as five digits (1 gives 00001), and a missing one as an empty
    // value; the keys run up to PraLen.
    d.Parameters = {uint16_t(1), uint16_t(65535), std::nullopt};
    return d;
}

// The writer, byte for byte: GBK with CR LF, the UTF-8 copies of the drive type and
// version, four TAB-terminated fields per sample line whatever the type.
TEST(WaveFileFormat, WritesTheLayoutByteForByte) {
    const QByteArray expected =
        toGbk(QStringLiteral(u"[SoftWare]\r\n"
                             u"Version=Tevra系列伺服监控软件 V2.000\r\n"
                             u"\r\n"
                             u"[BottomSoft 1#]\r\n"
                             u"底层软件信息号=TVD-A04\r\n"
                             u"底层软件版本=V1.06版\r\n"
                             u"最后升级时间=2403\r\n"
                             u"应用类型=GENERAL\r\n"
                             u"产品系列号=0A1B2C3D\r\n"
                             u"驱动器信息号=一号机\r\n"
                             u"\r\n"
                             u"[ParaNote]\r\n"
                             u"ParaNote=%ab%速度%\r\n"
                             u"LineNum=2\r\n"
                             u"DateTime=2026-12-11 14:03:07\r\n"
                             u"\r\n"
                             u"[ID]\r\n"
                             u"FileID=Halvorn\r\n"
                             u"Driver1Type=TVD-A04\r\n"
                             u"HardType1=TVD-A04\r\n")) +
        QStringLiteral(u"ParaVer1=V1.06版\r\n").toUtf8() +
        toGbk(QStringLiteral(u"ParaVer1=V1.06版\r\n"
                             u"Wve1_1Nme=电机速度\r\nWve1_2Nme=B\r\nWve1_3Nme=C\r\nWve1_4Nme=D\r\n"
                             u"Wve1_1Idx=2\r\nWve1_2Idx=0\r\nWve1_3Idx=1\r\nWve1_4Idx=3\r\n"
                             u"Wve1_1Uit=rpm\r\nWve1_2Uit=\r\nWve1_3Uit=\r\nWve1_4Uit=\r\n"
                             u"Wve1_1DT=0\r\nWve1_2DT=1\r\nWve1_3DT=2\r\nWve1_4DT=70\r\n"
                             u"EachDotTime=0.0625\r\n"
                             u"\r\n"
                             u"[Wave]\r\n"
                             u"Length=2\r\n"
                             u"-5\t65000\t-70000\t32768\t\r\n"
                             u"7\t22136\t1\t4294967295\t\r\n"
                             u"\r\n"
                             u"[PraVal]\r\n"
                             u"PraLen=01FF\r\n"
                             u"00=00001\r\n"
                             u"01=65535\r\n"
                             u"02=\r\n"));
    // HardType1 is ASCII here, so its UTF-8 line and its GBK line are the same bytes.
    QByteArray withBothHardTypes = expected;
    withBothHardTypes.replace("HardType1=TVD-A04\r\n",
                              "HardType1=TVD-A04\r\nHardType1=TVD-A04\r\n");
    EXPECT_EQ(WaveFileBytes(SmallFile()), withBothHardTypes);
    // An IQ15 sample is written as its stored integer, not scaled by the Q format.
    EXPECT_EQ(WaveSampleText(iq(15), 0x8000), QByteArray("32768"));
    WaveFileData timed = SmallFile();
    timed.EachDotTime = 0.76;
    // The time base is written in its short decimal form, not as a long binary expansion.
    EXPECT_TRUE(WaveFileBytes(timed).contains("\r\nEachDotTime=0.76\r\n"));
}

TEST(WaveFileFormat, ReadsBackWhatItWrote) {
    const WaveFileData written = SmallFile();
    const WaveFileResult parsed = ParseWaveFile(WaveFileBytes(written));
    ASSERT_TRUE(std::holds_alternative<WaveFileData>(parsed))
        << std::get<WaveFileError>(parsed).toString().toStdString();
    const WaveFileData& d = std::get<WaveFileData>(parsed);
    EXPECT_EQ(d.NoteLines, written.NoteLines);
    EXPECT_EQ(d.Model, written.Model);
    EXPECT_EQ(d.EachDotTime, written.EachDotTime);
    EXPECT_EQ(d.Identity.DriInfNumLab, written.Identity.DriInfNumLab);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(d.Channels[n].Name, written.Channels[n].Name);
        EXPECT_EQ(d.Channels[n].SourceIndex, written.Channels[n].SourceIndex);
        EXPECT_EQ(d.Channels[n].Unit, written.Channels[n].Unit);
        EXPECT_EQ(d.Channels[n].SampleType, written.Channels[n].SampleType);
    }
    // Written by type, read as 64-bit numbers kept to 32 bits.
    EXPECT_EQ(d.Samples[0], (std::vector<uint32_t>{0xFFFFFFFBu, 7}));
    // UINT16 reads back the low 16 bits only, so 0x12345678 returns as 0x5678; INT16 -5 comes back
    // sign-extended to 0xFFFFFFFB.
    EXPECT_EQ(d.Samples[1], (std::vector<uint32_t>{65000, 0x5678}));
    EXPECT_EQ(d.Samples[2], written.Samples[2]);
    EXPECT_EQ(d.Samples[3], written.Samples[3]);
}

// A file written by hand: FileID in any case, a sample line of three or five fields is
// skipped (its slots read 0), blanks around fields, a decimal comma, no EachDotTime key
// in another file reads the default.
TEST(WaveFileFormat, AcceptsWhatTheFormatAllows) {
    QByteArray bytes = WaveFileBytes(SmallFile());
    bytes.replace("FileID=Halvorn", "FileID= hALVORN ");
    bytes.replace("EachDotTime=0.0625", "EachDotTime=0,5");
    // The first sample line now has three fields, the next keeps four with blanks around the last,
    // and a five-field line is added. With Length=3, slots 0 and 2 are skipped and read 0, and
    // only slot 1 carries values.
    bytes.replace("Length=2\r\n-5\t65000\t-70000\t32768\t", "Length=3\r\n1\t2\t3");
    bytes.replace("\t4294967295\t\r\n", "\t 4294967295 \t\r\n9\t9\t9\t9\t9\r\n");
    const WaveFileResult parsed = ParseWaveFile(bytes);
    ASSERT_TRUE(std::holds_alternative<WaveFileData>(parsed))
        << std::get<WaveFileError>(parsed).toString().toStdString();
    const WaveFileData& d = std::get<WaveFileData>(parsed);
    EXPECT_EQ(d.EachDotTime, 0.5);
    EXPECT_EQ(d.Samples[0], (std::vector<uint32_t>{0, 7, 0}));
    EXPECT_EQ(d.Samples[3], (std::vector<uint32_t>{0, 0xFFFFFFFFu, 0}));

    // With the key removed the same bytes parse again, so only the missing EachDotTime changes the
    // result.
    bytes.replace("EachDotTime=0,5\r\n", "");
    EXPECT_EQ(std::get<WaveFileData>(ParseWaveFile(bytes)).EachDotTime, 0.76);
}

TEST(WaveFileFormat, LengthSelectsTheNearestCaptureLength) {
    // round(L / 800) - 1, ties to even, within the 80 items.
    const std::pair<int, int> cases[] = {{800, 0},  {1000, 0}, {1200, 1},   {2000, 1},
                                         {2400, 2}, {300, 0},  {64000, 79}, {100000, 79}};
    // Worked through the formula: 1200 / 800 = 1.5 rounds to 2, giving 1, while 2000 / 800 = 2.5
    // also rounds to 2, giving 1. 300 gives -1, held at 0. 100000 gives 124, held at 79.
    for (const auto& [length, index] : cases) {
        EXPECT_EQ(waveLengthIndex(length), index) << length;
    }
}

// Every refusal is reported with message 50 and leaves the held wave, its time base, its
// length and the channel types as they were.
TEST(WaveFileImport, RefusedFilesChangeNothing) {
    struct Case {
        const char* name;
        std::function<QByteArray(QByteArray)> edit;
        WaveFileRefusal reason;
    };
    // Each edit gets its own copy of the bytes, so one case cannot leak into the next.
    auto replace = [](const char* from, const char* to) {
        return [from, to](QByteArray b) { return b.replace(from, to); };
    };
    const Case cases[] = {
        {"empty file", [](QByteArray) { return QByteArray(); }, WaveFileRefusal::Empty},
        {"no [ID]", replace("[ID]", "[Id2]"), WaveFileRefusal::NoIdSection},
        {"wrong FileID", replace("FileID=Halvorn", "FileID=Other"), WaveFileRefusal::WrongFileId},
        {"no [Wave]", replace("[Wave]", "[Waves]"), WaveFileRefusal::NoWaveSection},
        {"Length 0", replace("Length=2\r", "Length=0\r"), WaveFileRefusal::BadLength},
        {"Length -5", replace("Length=2\r", "Length=-5\r"), WaveFileRefusal::BadLength},
        {"Length abc", replace("Length=2\r", "Length=abc\r"), WaveFileRefusal::BadLength},
        {"Length 200000", replace("Length=2\r", "Length=200000\r"), WaveFileRefusal::BadLength},
        {"Length past the samples", replace("Length=2\r", "Length=4\r"),
         WaveFileRefusal::MissingSamples},
        {"Length past the end of the file",
         [](QByteArray b) {
             // The file is cut just before [PraVal], so with Length=3 the third sample line is
             // missing at the end of the file, not before another section.
             b.truncate(b.indexOf("\r\n[PraVal]"));
             return b.replace("Length=2\r", "Length=3\r");
         },
         WaveFileRefusal::MissingSamples},
        {"a bad field", replace("\t22136\t", "\t221x6\t"), WaveFileRefusal::BadSampleField},
        {"Wve1_nDT out of range", replace("Wve1_2DT=1", "Wve1_2DT=256"),
         WaveFileRefusal::BadSampleType},
        {"EachDotTime not a number", replace("EachDotTime=0.0625", "EachDotTime=fast"),
         WaveFileRefusal::BadEachDotTime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first checks the parser's reason, then runs the same bytes through ImportWave
        // against a fixture that already holds a 1600-sample wave.
        const QByteArray bytes = c.edit(WaveFileBytes(SmallFile()));
        const WaveFileResult parsed = ParseWaveFile(bytes);
        ASSERT_TRUE(std::holds_alternative<WaveFileError>(parsed));
        EXPECT_EQ(std::get<WaveFileError>(parsed).reason, c.reason);

        WaveFileFixture f;
        f.holdWave(1600, 0.5);
        const WaveModel& m = f.model;
        // One slot past the 1600-sample record is included, so a partial write just past the end
        // would also show.
        const std::vector<uint32_t> before = f.receivedSlots(0, 1601);
        f.dir.write(QStringLiteral("bad.dwt"), bytes);
        f.choose(f.dir.file(QStringLiteral("bad.dwt")));
        EXPECT_FALSE(ImportWave(f.context()));
        ASSERT_EQ(f.dialogs.entries.size(), 1u);
        EXPECT_EQ(f.dialogs.entries[0].text, TipMessages()[50]);
        EXPECT_EQ(f.notesViewed, 0) << "the note view comes after the checks";
        EXPECT_EQ(f.receivedSlots(0, 1601), before);
        EXPECT_EQ(m.EachDotTime, 0.5);
        EXPECT_EQ(m.HeldLength, 1600);
        // Length item 1 and type INT32 are what holdWave set. WaveModeFlags[0] stays false here,
        // while a successful import sets it, as the round-trip test checks.
        EXPECT_EQ(m.LengthIndex, 1);
        EXPECT_EQ(m.Channels[0].SampleType, kInt32);
        EXPECT_FALSE(m.WaveModeFlags[0]);
    }
}

TEST(WaveFileImport, MissingFileAndNoChannelOnAreReportedFirst) {
    WaveFileFixture f;
    f.choose(f.dir.file(QStringLiteral("none.dwt")));
    // Nothing named none.dwt was written, so the chosen file does not exist and message 49 is
    // reported.
    EXPECT_FALSE(ImportWave(f.context()));
    ASSERT_EQ(f.dialogs.entries.size(), 1u);
    EXPECT_EQ(f.dialogs.entries[0].text, TipMessages()[49]);

    for (WaveChannel& c : f.model.Channels) {
        c.switchOff();
    }
    f.dialogs.entries.clear();
    // With every channel off, message 52 comes before the file dialog: filesChosen stays at the 1
    // from the first call.
    EXPECT_FALSE(ImportWave(f.context()));
    ASSERT_EQ(f.dialogs.entries.size(), 1u);
    EXPECT_EQ(f.dialogs.entries[0].text, TipMessages()[52]);
    EXPECT_EQ(f.filesChosen, 1) << "no file dialog when nothing could be imported";
}

// A capture saved, imported and saved again: the same samples in the same slots, and the
// same [Wave] section byte for byte. The received channels that are off keep their
// buffers; the time base comes from the file at full precision.
TEST(WaveFileImport, SaveImportSaveKeepsEverySampleInItsSlot) {
    WaveFileFixture saved;
    // A third of a unit per sample has no short decimal form, so an exact read-back shows the time
    // base kept full precision.
    saved.holdWave(2400, 1.0 / 3.0);
    const QString first = saved.dir.file(QStringLiteral("first.dwt"));
    saved.choose(first);
    ASSERT_TRUE(SaveWave(saved.context(), {}));
    EXPECT_EQ(saved.dialogs.entries.back().text, TipMessages()[47]);

    WaveFileFixture imported;
    // Channel 3 is off and filled with 0xABCD, so a value left in its buffer after import proves
    // that the import did not touch it.
    imported.model.Channels[3].switchOff();
    imported.model.Buffers.WaveBuffer(3).fill(0xABCD);
    imported.choose(first);
    ASSERT_TRUE(ImportWave(imported.context()));
    EXPECT_EQ(imported.dialogs.entries.back().text, TipMessages()[51]);
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(imported.receivedSlots(n, 2401), saved.receivedSlots(n, 2401));
        EXPECT_EQ(imported.model.Channels[n].SampleType, saved.model.Channels[n].SampleType);
    }
    EXPECT_EQ(imported.model.Buffers.WaveBuffer(3)[5], 0xABCDu);
    EXPECT_EQ(imported.model.EachDotTime, 1.0 / 3.0);
    EXPECT_EQ(imported.model.HeldLength, 2400);
    // 2400 samples give length item round(3) - 1 = 2; the screen count 3 is that item plus one.
    EXPECT_EQ(imported.model.LengthIndex, 2);
    EXPECT_EQ(imported.model.ScreenCount, 3);
    EXPECT_TRUE(imported.model.WaveModeFlags[0]);

    imported.model.Channels[3].switchOn();
    // The fourth channel is switched back on and refilled, so the second save writes the same four
    // columns as the first.
    imported.holdChannel(3, saved);  // the fourth channel as the first save had it
    const QString second = imported.dir.file(QStringLiteral("second.dwt"));
    imported.choose(second);
    ASSERT_TRUE(SaveWave(imported.context(), {}));
    // Only [Wave] up to [PraVal] is compared; the header holds the note and the date, which the
    // two saves need not share.
    auto waveSection = [](const QByteArray& bytes) {
        const qsizetype from = bytes.indexOf("[Wave]");
        return bytes.mid(from, bytes.indexOf("[PraVal]") - from);
    };
    EXPECT_EQ(waveSection(imported.dir.read(QStringLiteral("second.dwt"))),
              waveSection(saved.dir.read(QStringLiteral("first.dwt"))));
}

// The held record is what a save writes, not the length the combo shows now.
TEST(WaveFileSave, WritesTheHeldRecordAndEmptyParametersWhenNotConnected) {
    WaveFileFixture f;
    f.holdWave(1600, 0.5);
    // The screen count is moved away from the held record's, so a length taken from it would not
    // give 1600.
    f.model.ScreenCount = 5;
    // The name has no extension; the save writes held.dwt.
    f.choose(f.dir.file(QStringLiteral("held")));
    f.note = QStringList{QStringLiteral("line")};
    ASSERT_TRUE(SaveWave(f.context(), {}));
    const QByteArray bytes = f.dir.read(QStringLiteral("held.dwt"));
    EXPECT_TRUE(bytes.contains("\r\nLength=1600\r\n"));
    EXPECT_TRUE(bytes.contains("ParaNote=%line%\r\nLineNum=1\r\n"));
    // Without a connection every parameter value is empty, from key 00 up to the last key, 1FF,
    // which matches PraLen=01FF.
    EXPECT_TRUE(bytes.contains("\r\n00=\r\n01=\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\n1FF=\r\n"));

    f.note.reset();  // the note editor cancelled: nothing written, nothing said
    f.dialogs.entries.clear();
    f.choose(f.dir.file(QStringLiteral("cancelled.dwt")));
    EXPECT_FALSE(SaveWave(f.context(), {}));
    EXPECT_TRUE(f.dialogs.entries.empty());
    EXPECT_FALSE(QFile::exists(f.dir.file(QStringLiteral("cancelled.dwt"))));
}

}  // namespace
}  // namespace tevra
