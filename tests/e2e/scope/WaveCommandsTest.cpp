// tevra-cli capture against the simulated drive, and tevra-wave on the file it wrote, as
// a script runs them.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include "SimDriveFixture.h"
#include "TestSupport.h"
#include "scope/SampleType.h"
#include "scope/WaveFile.h"
#include "text/TextFile.h"

namespace tevra {
namespace {

// exitCode stays -1 unless set from the process. Output is kept as bytes because the dump output
// is parsed as JSON, while stderr is decoded as UTF-8 for messages.
struct Finished {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs a program from the build's program directory and waits up to 60 s. A timeout is recorded as
// a failure, but the result is still returned.
Finished program(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(test::programDir() + u'/' + name, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << name.toStdString();
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

// Two records of three channels (a 16-bit register by name, a 32-bit one, a raw address
// with its type), each bound to its own noise: every sample of the file is the sample the
// drive sent in the last record, in its slot.
TEST(WaveCommands, CaptureWritesEverySampleOfTheLastRecord) {
    test::SimDriveOptions options;
    // The test opens no link of its own; tevra-cli reaches the drive through devicePath.
    options.openLink = false;
    test::SimDrive sim(options);
    struct Bound {
        uint16_t address;
        bool wide;
    };
    // 0x6F04 is 32-bit, with its high half read from 0x6F05 in the check below.
    const Bound bound[] = {{0x6F00, false}, {0x6F04, true}, {0x2000, false}};
    for (int i = 0; i < 3; ++i) {
        sim::SignalSpec spec;
        spec.kind = sim::SignalKind::Noise;
        // Seeds 5, 6 and 7 give each channel different noise, so a sample in the wrong slot would
        // not match.
        spec.seed = uint64_t(i + 5);
        spec.wide = bound[i].wide;
        // Amplitudes of 2e9 and 32000 stay inside the signed 32-bit and 16-bit ranges.
        spec.amplitude = spec.wide ? 2.0e9 : 32000.0;
        sim.drive().bindSignal(bound[i].address, spec);
    }
    test::ScratchDir dir;
    const QString file = dir.file(QStringLiteral("run.dwt"));
    // CH1 and CH2 are given by register name and CH4 as a raw address with type 1, which the file
    // stores as kUint16. CH3 is left off.
    const Finished capture =
        program(QStringLiteral("tevra-cli"),
                {QStringLiteral("--port"), sim.devicePath(), QStringLiteral("--program-dir"),
                 test::programDir(), QStringLiteral("capture"), file, QStringLiteral("--ch1"),
                 QStringLiteral("iMotoSpRpm"), QStringLiteral("--ch2"), QStringLiteral("lPosErr"),
                 QStringLiteral("--ch4"), QStringLiteral("0x2000:1"), QStringLiteral("--records"),
                 QStringLiteral("2"), QStringLiteral("--length-index"), QStringLiteral("1"),
                 QStringLiteral("--note"), QStringLiteral("e2e")});
    ASSERT_EQ(capture.exitCode, 0) << capture.err.toStdString() << capture.out.toStdString();

    const std::vector<sim::WaveRecord> records = sim.drive().waveRecords();
    ASSERT_EQ(records.size(), 2u);
    const sim::WaveRecord& last = records.back();
    const std::optional<QByteArray> bytes = readFileBytes(file);
    ASSERT_TRUE(bytes);
    const WaveFileResult parsed = ParseWaveFile(*bytes);
    ASSERT_TRUE(std::holds_alternative<WaveFileData>(parsed));
    const WaveFileData& d = std::get<WaveFileData>(parsed);
    ASSERT_EQ(d.length(), int(last.sampleCount));
    ASSERT_EQ(d.length(), 1600);  // FGridLelve of item 1: two samples per column
    EXPECT_EQ(d.Channels[0].Name, QStringLiteral("iMotoSpRpm"));
    EXPECT_EQ(d.Channels[1].SampleType, sample_type::kInt32);
    EXPECT_EQ(d.Channels[3].SampleType, sample_type::kUint16);
    EXPECT_EQ(d.NoteLines, QStringList{QStringLiteral("e2e")});
    EXPECT_FALSE(d.Identity.DriTypeLab.isEmpty());
    EXPECT_GT(d.EachDotTime, 0.0);
    // Maps each bound signal to its file channel: the first to CH1, the second to CH2, the raw
    // address to CH4.
    const int channelOf[] = {0, 1, 3};
    int mismatches = 0;
    for (int i = 0; i < 3; ++i) {
        // Mismatches are capped at five across all channels to keep the failure output short.
        for (int k = 0; k < d.length() && mismatches < 5; ++k) {
            const uint64_t n = last.firstSampleIndex + uint64_t(k);
            uint32_t sent = sim.drive().sampleWord(bound[i].address, n);
            if (bound[i].wide) {
                // A wide sample is the word at the address plus the next word shifted up 16 bits.
                sent |= uint32_t(sim.drive().sampleWord(uint16_t(bound[i].address + 1), n)) << 16;
            }
            uint32_t stored = d.Samples[channelOf[i]][size_t(k)];
            // For 16-bit channels only the low 16 bits of the stored value are compared.
            if (!bound[i].wide) {
                stored &= 0xFFFFu;
            }
            if (stored != sent) {
                ++mismatches;
                ADD_FAILURE() << "channel " << channelOf[i] + 1 << " sample " << k << ": " << stored
                              << ", sent " << sent;
            }
        }
    }
    EXPECT_EQ(d.Samples[2], std::vector<uint32_t>(1600, 0u)) << "CH3 is off";

    // The file-only tool on the same file.
    const Finished dump = program(QStringLiteral("tevra-wave"), {QStringLiteral("dump"), file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(json.value(QStringLiteral("Length")).toInt(), 1600);
    // lengthIndex echoes --length-index 1.
    EXPECT_EQ(json.value(QStringLiteral("lengthIndex")).toInt(), 1);
    const QJsonArray slots = json.value(QStringLiteral("channels"))
                                 .toArray()
                                 .at(3)
                                 .toObject()
                                 .value(QStringLiteral("slots"))
                                 .toArray();
    ASSERT_EQ(slots.size(), 1600);
    // The JSON number is read as a double and compared as an integer with sample 7 of CH4.
    EXPECT_EQ(qint64(slots.at(7).toDouble()), qint64(d.Samples[3][7]));

    // With both measurement lines at 0, mean mode gives 0 for every channel, including the off
    // CH3.
    const Finished figures =
        program(QStringLiteral("tevra-wave"),
                {QStringLiteral("figures"), file, QStringLiteral("--mx1"), QStringLiteral("0"),
                 QStringLiteral("--mx2"), QStringLiteral("0"), QStringLiteral("--mode"),
                 QStringLiteral("mean")});
    ASSERT_EQ(figures.exitCode, 0) << figures.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(figures.out),
              QStringLiteral(u"平均值\nCH1: 0\nCH2: 0\nCH3: 0\nCH4: 0\n"));

    const QString csv = dir.file(QStringLiteral("run.csv"));
    const Finished exported =
        program(QStringLiteral("tevra-wave"), {QStringLiteral("export"), file, csv});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const QList<QByteArray> rows = readFileBytes(csv).value_or(QByteArray()).split('\n');
    EXPECT_EQ(rows.size(), 1600 + 2);  // header, samples, and the empty piece after the last
    EXPECT_TRUE(rows[0].startsWith("\xEF\xBB\xBF"));

    // A hand-damaged file is refused with message 50 and the reason.
    dir.write(QStringLiteral("bad.dwt"), QByteArray(*bytes).replace("Length=1600", "Length=abc"));
    const Finished refused = program(QStringLiteral("tevra-wave"),
                                     {QStringLiteral("dump"), dir.file(QStringLiteral("bad.dwt"))});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral(u"非法波形文件，导入波形失败。")))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Length"))) << refused.err.toStdString();
    // Running figures without its options exits with 2, unlike the 1 of a refused file.
    EXPECT_EQ(program(QStringLiteral("tevra-wave"), {QStringLiteral("figures"), file}).exitCode, 2);
}

}  // namespace
}  // namespace tevra
