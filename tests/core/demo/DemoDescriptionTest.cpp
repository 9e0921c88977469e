// The demo drive description shipped with the program, read by the real section readers:
// every section must read without errors and everything one section names in another
// (registers, parameters, alarm registers) must exist.

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

#include "TestSupport.h"
#include "debug/RegisterDefinitionFile.h"
#include "description/DescriptionReaders.h"
#include "ini/IniFile.h"
#include "scope/SampleType.h"
#include "text/TextFile.h"

namespace tevra {
namespace {

// Every path resolves under demo/program in the source tree, so the descriptions are read as they
// are shipped.
QString demoPath(const QString& relative) {
    return test::sourceDir() + QStringLiteral("/demo/program/") + relative;
}

// A file that cannot be read records a test failure naming it and yields an empty list, so the
// readers that follow get no lines and the test goes on.
QStringList demoLines(const QString& relative) {
    auto lines = readTextLines(demoPath(relative));
    EXPECT_TRUE(lines.has_value()) << relative.toStdString();
    return lines.value_or(QStringList());
}

// On error this records a failure carrying the reader's error text and returns a default-built T,
// so later checks run on an empty value and report their own failures.
template <typename T>
T readOk(DescriptionResult<T> result) {
    EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error().toString().toStdString());
    return result.ok() ? std::move(result).value() : T();
}

// One model's four sections, all read from the same lines of its source file.
struct Model {
    QString name;
    ParameterList parameters;
    RegisterList registers;
    MonitorList monitors;
    AlarmSection alarms;
};

// The models of DriType.dat with their descriptions.
const QVector<Model>& models() {
    // Built once, on the first call, and shared by every test in the file; a failure inside the
    // lambda is reported in whichever test calls models() first.
    static const QVector<Model> all = [] {
        QVector<Model> out;
        IniFile list(demoPath(QStringLiteral("DriType.dat")));
        // Number is the last key index, not a count: Number=1 gives models 0 and 1, hence the
        // inclusive loop.
        const int last = list.readInt(QStringLiteral("DriverType"), QStringLiteral("Number"), 0);
        for (int i = 0; i <= last; ++i) {
            Model m;
            m.name = list.readString(QStringLiteral("DriverType"), QString::number(i)).trimmed();
            const QString file = list.readString(QStringLiteral("DataFile"), m.name);
            const QStringList lines = demoLines(QStringLiteral("Source/") + file + ".txt");
            auto params = readOk(ReadParameterSection(lines, file));
            // A parameter section that reads but raises warnings still fails here.
            EXPECT_TRUE(params.warnings.isEmpty()) << m.name.toStdString();
            m.parameters = params.entries;
            m.registers = readOk(ReadRegisterSection(lines, file));
            m.monitors = readOk(ReadWaveRegDefSection(lines, file));
            m.alarms = readOk(ReadAlarmSection(lines, file));
            out.push_back(m);
        }
        return out;
    }();
    return all;
}

// Exact, case-sensitive match on the register name; the first match wins, and nullptr means none
// was found.
const RegisterEntry* findRegister(const RegisterList& list, const QString& name) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const RegisterEntry& r) { return r.Name == name; });
    return it == list.end() ? nullptr : &*it;
}

// The first register with that number, or nullptr if there is none.
const RegisterEntry* findRegister(const RegisterList& list, uint16_t number) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const RegisterEntry& r) { return r.Number == number; });
    return it == list.end() ? nullptr : &*it;
}

const ParameterEntry* findParameter(const ParameterList& list, uint16_t pr) {
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const ParameterEntry& e) { return e.PrNumber == pr; });
    return it == list.end() ? nullptr : &*it;
}

// A type counts as two words when sampleWords reports 2 or when it is kUnusedIq; the tests use
// this for register spans and parameter high words.
bool isWide(uint8_t code) {
    return sampleWords(code) == 2 || code == sample_type::kUnusedIq;
}

TEST(DemoDescription, ModelListNamesAtLeastTwoModelsAndSelectsOne) {
    IniFile list(demoPath(QStringLiteral("DriType.dat")));
    // ASSERT ends the test when fewer than two models exist, before select is checked against
    // their number.
    ASSERT_GE(models().size(), 2);
    // The default of -1 makes a missing Select key fail the next assertion.
    const int select = list.readInt(QStringLiteral("Default"), QStringLiteral("Select"), -1);
    ASSERT_GE(select, 0);
    ASSERT_LT(select, models().size());
    EXPECT_EQ(list.readString(QStringLiteral("Default"), QStringLiteral("SelectModel")),
              models()[select].name);
}

TEST(DemoDescription, ParametersCoverTheTableWithSoundRangesAndDefaults) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name.toStdString());
        const ParameterList& params = m.parameters;
        EXPECT_GE(params.size(), 300);
        QSet<uint16_t> highWords;
        QSet<QString> types;
        QSet<QString> effects;
        int administratorOnly = 0;
        for (qsizetype i = 0; i < params.size(); ++i) {
            const ParameterEntry& e = params[i];
            // Pr numbers are shown in base 16 with a field width of two.
            SCOPED_TRACE(QStringLiteral("Pr%1").arg(e.PrNumber, 2, 16).toStdString());
            // The comparison is strictly greater, so a duplicate number fails as well.
            if (i > 0) {
                EXPECT_GT(e.PrNumber, params[i - 1].PrNumber) << "numbers ascend";
            }
            // A wide parameter at Pr N claims N+1 as its high word, so no entry may sit there: an
            // Int32 at Pr 0x20 puts 0x21 in highWords, and a later Pr 0x21 fails.
            EXPECT_FALSE(highWords.contains(e.PrNumber)) << "high word of a 32-bit parameter";
            if (isWide(e.TypeCode)) {
                highWords.insert(e.PrNumber + 1);
            }
            bool ok = false;
            // The default must parse as an integer and lie within [LowerBound, UpperBound], both
            // bounds included.
            const qint64 d = e.DefaultText.trimmed().toLongLong(&ok);
            EXPECT_TRUE(ok);
            EXPECT_LE(e.LowerBound, d);
            EXPECT_LE(d, e.UpperBound);
            // An entry whose description only repeats its name counts as having none.
            EXPECT_NE(e.Description, e.Name) << "has a description";
            types.insert(e.TypeName);
            effects.insert(e.EffectMode);
            // The bool adds 0 or 1, counting the entries whose trimmed access level is "2".
            administratorOnly += e.AccessLevel.trimmed() == QStringLiteral("2");
        }
        // Each Pr from 0 to 0x14F must be a listed parameter or the high word of a wide one, so
        // any gap in the table fails.
        for (uint16_t pr = 0; pr <= 0x14F; ++pr) {
            EXPECT_TRUE(findParameter(params, pr) || highWords.contains(pr)) << pr;
        }
        // The blank type name is one of the required types.
        for (const char* t : {"", "Int16", "Uint16", "Int32", "Uint32", "IQ24"}) {
            EXPECT_TRUE(types.contains(QString::fromLatin1(t))) << t;
        }
        // Exactly these three effect modes must occur: none missing and no other.
        EXPECT_EQ(effects, (QSet<QString>{"0", "1", "2"}));
        EXPECT_GT(administratorOnly, 0);
    }
}

TEST(DemoDescription, RegistersDoNotOverlapAndSectionsReferToThem) {
    for (const Model& m : models()) {
        SCOPED_TRACE(m.name.toStdString());
        QSet<uint16_t> used;
        for (const RegisterEntry& r : m.registers) {
            // A name such as "Buf[4]" spans four items, and with a wide type that is 4 × 2 = 8
            // register numbers starting at Number, each of which must still be unclaimed. The
            // check open > 0 skips names with no bracket or with one in first place.
            int words = isWide(r.TypeCode) ? 2 : 1;
            const qsizetype open = r.Name.indexOf('[');
            if (open > 0) {
                words *= r.Name.mid(open + 1, r.Name.indexOf(']') - open - 1).toInt();
            }
            for (int k = 0; k < words; ++k) {
                EXPECT_FALSE(used.contains(r.Number + k)) << r.Name.toStdString();
                used.insert(r.Number + k);
            }
        }
        // The uint16_t{} selects the by-number overload.
        EXPECT_TRUE(findRegister(m.registers, uint16_t{0x6FC1}));
        // Every model must list as many registers as the first one does.
        EXPECT_EQ(m.registers.size(), models().front().registers.size());

        EXPECT_GE(m.monitors.size(), 20);
        for (const MonitorEntry& mon : m.monitors) {
            const RegisterEntry* r = findRegister(m.registers, mon.Number);
            ASSERT_TRUE(r) << mon.Name.toStdString();
            // Monitor registers with a type code above kUint32 fail.
            EXPECT_LE(r->TypeCode, sample_type::kUint32) << "the monitor page reads it";
        }

        EXPECT_GE(m.alarms.alarms.size(), 30);
        QSet<int> statusWords;
        // All three status registers must exist and be 32-bit unsigned.
        for (uint16_t number :
             {m.alarms.statusRegisters.ErrStuReg1, m.alarms.statusRegisters.ErrStuReg2,
              m.alarms.statusRegisters.ErrStuReg3}) {
            const RegisterEntry* r = findRegister(m.registers, number);
            ASSERT_TRUE(r) << number;
            EXPECT_EQ(r->TypeCode, sample_type::kUint32);
        }
        for (const AlarmEntry& a : m.alarms.alarms) {
            EXPECT_GE(a.Code, 1);
            EXPECT_LE(a.Code, 96);
            // Codes 1..32 fall in status word 0, 33..64 in word 1 and 65..96 in word 2; code 33
            // gives (33 - 1) / 32 = 1. Each word must hold at least one alarm.
            statusWords.insert((a.Code - 1) / 32);
        }
        EXPECT_EQ(statusWords, (QSet<int>{0, 1, 2}));
    }
}

TEST(DemoDescription, SystemDescriptionMatchesEveryModel) {
    // The system description is read once, then checked against every model below.
    const QStringList lines = demoLines(QStringLiteral("System/SysConfig.ddt.txt"));
    const WaveSourceList waves = readOk(ReadWaveSections(lines));
    const MonitorList userMonitors = readOk(ReadUserMonitorSections(lines));
    const ZeroList zeros = readOk(ReadZeroSections(lines));
    const IplcParameterList iplc = readOk(ReadIplcSection(lines));
    const TNoImportPr barred = readOk(ReadNoImportSection(lines));

    EXPECT_GE(waves.size(), 10);
    EXPECT_GE(userMonitors.size(), 10);
    EXPECT_GE(zeros.size(), 2);
    EXPECT_GT(barred.Count, 0);
    // For each segment from 1 to 8, the entry found by name must carry that segment as its Index
    // and be Uint16.
    for (int segment = 1; segment <= 8; ++segment) {
        const QString word = QStringLiteral("段%1控制字").arg(segment);
        auto it = std::find_if(iplc.begin(), iplc.end(),
                               [&](const IplcParameterEntry& e) { return e.Name.contains(word); });
        ASSERT_NE(it, iplc.end()) << segment;
        EXPECT_EQ(it->Index, segment);
        EXPECT_EQ(it->TypeCode, sample_type::kUint16);
    }
    // Each of these named entries must be found with Index 0.
    for (const char* label :
         {"脉冲系数", "行程系数", "寻原点模式", "找原点电机方向", "找原点电机速度",
          "找原点补偿行程", "寻原点Z相个数", "寻原点低速速度"}) {
        const QString text = QString::fromUtf8(label);
        auto it = std::find_if(iplc.begin(), iplc.end(),
                               [&](const IplcParameterEntry& e) { return e.Name.contains(text); });
        ASSERT_NE(it, iplc.end()) << label;
        EXPECT_EQ(it->Index, 0) << label;
    }

    for (const Model& m : models()) {
        SCOPED_TRACE(m.name.toStdString());
        for (const WaveSourceEntry& w : waves) {
            // Wave sources match register names without regard to case, unlike the user monitors
            // below, which go through the case-sensitive findRegister.
            auto it = std::find_if(m.registers.begin(), m.registers.end(), [&](const auto& r) {
                return r.Name.compare(w.RegisterName, Qt::CaseInsensitive) == 0;
            });
            EXPECT_NE(it, m.registers.end()) << w.Name.toStdString();
            EXPECT_NE(w.Coefficient, 0) << w.Name.toStdString();
        }
        for (const MonitorEntry& mon : userMonitors) {
            const RegisterEntry* r = findRegister(m.registers, mon.RegisterName);
            ASSERT_TRUE(r) << mon.Name.toStdString();
            EXPECT_LE(r->TypeCode, sample_type::kUint32) << mon.Name.toStdString();
            EXPECT_NE(mon.Coefficient, 0) << mon.Name.toStdString();
        }
        for (const ZeroEntry& z : zeros) {
            EXPECT_TRUE(findParameter(m.parameters, z.ParaNumber)) << z.Name.toStdString();
            EXPECT_TRUE(findRegister(m.registers, z.RegisterName)) << z.Name.toStdString();
        }
        // Each IPLC entry's Address is a parameter number, and that parameter must agree with the
        // entry in name, word width and both bounds.
        for (const IplcParameterEntry& e : iplc) {
            const ParameterEntry* p = findParameter(m.parameters, e.Address);
            ASSERT_TRUE(p) << e.Name.toStdString();
            EXPECT_EQ(p->Name, e.Name);
            EXPECT_EQ(isWide(p->TypeCode), isWide(e.TypeCode)) << e.Name.toStdString();
            EXPECT_EQ(p->LowerBound, e.LowerBound) << e.Name.toStdString();
            EXPECT_EQ(p->UpperBound, e.UpperBound) << e.Name.toStdString();
        }
        for (uint16_t pr : barred.Numbers) {
            EXPECT_TRUE(findParameter(m.parameters, pr)) << pr;
        }

        // The IO section is read against this model's registers, so it is read again for each
        // model.
        const IoDefinition io = readOk(ReadIoSection(lines, m.registers));
        // 0xFFFF is rejected for either register number.
        EXPECT_NE(io.XRegNumber, 0xFFFF);
        EXPECT_NE(io.YRegNumber, 0xFFFF);
        for (const std::optional<uint16_t>& group :
             {io.X0_4, io.X5_9, io.X10_14, io.Y0_4, io.Y5_9}) {
            ASSERT_TRUE(group.has_value());
            const uint16_t pr = *group;
            const ParameterEntry* p = findParameter(m.parameters, pr);
            ASSERT_TRUE(p) << pr;
            // Each group parameter's upper bound must be 11111, except Y5_9's, which must be 11.
            EXPECT_EQ(p->UpperBound, pr == io.Y5_9 ? 11 : 11111);
        }
        // The SysReg entry must name one of this model's registers and be Uint16.
        const RegisterEntry outStatus = readOk(ReadSysRegSection(lines, m.registers));
        EXPECT_TRUE(findRegister(m.registers, outStatus.Name));
        EXPECT_EQ(outStatus.TypeCode, sample_type::kUint16);
    }
}

TEST(DemoDescription, DspRegisterFileListsReadableAddresses) {
    // Every row's address must parse, and no name or address may repeat.
    const QVector<RegisterRow> rows =
        parseRegisterDefinitions(demoLines(QStringLiteral("Source/reg28xx.mit")));
    EXPECT_GE(rows.size(), 200);
    QSet<QString> names;
    QSet<uint16_t> addresses;
    for (const RegisterRow& row : rows) {
        const std::optional<uint16_t> address = parseRegisterAddress(row.Address);
        ASSERT_TRUE(address) << row.Name.toStdString();
        EXPECT_FALSE(names.contains(row.Name)) << row.Name.toStdString();
        EXPECT_FALSE(addresses.contains(*address)) << row.Name.toStdString();
        names.insert(row.Name);
        addresses.insert(*address);
    }
}

TEST(DemoDescription, GainTableHoldsThreeMotorsWithSixteenRows) {
    const IniFile gain(demoPath(QStringLiteral("System/Gain.ddt.txt")));
    // Unlike Number in DriType.dat, Len is a count here, so models 0 to count-1 are read.
    const int count = gain.readInt(QStringLiteral("Model"), QStringLiteral("Len"), 0);
    EXPECT_EQ(count, 3);
    for (int i = 0; i < count; ++i) {
        const QString model = gain.readString(QStringLiteral("Model"), QString::number(i));
        SCOPED_TRACE(model.toStdString());
        // The motor series follows the second "_" and is written into the drive.
        bool ok = false;
        // section('_', 2) keeps everything after the second "_", so "A_B_12" gives "12", which
        // must fit an unsigned 16-bit value.
        model.section('_', 2).trimmed().toUShort(&ok);
        EXPECT_TRUE(ok);
        for (const char* key : {"Jr", "Kt", "IN", "nN", "PN", "Enc"}) {
            const QString value = gain.readString(model, QString::fromLatin1(key));
            value.toUShort(&ok);
            EXPECT_TRUE(ok) << key;
        }
        // Row keys are two digits, zero-padded from "00" to "15", and each row holds eight
        // tab-separated unsigned 16-bit numbers.
        for (int row = 0; row < 16; ++row) {
            const QStringList words =
                gain.readString(model, QStringLiteral("%1").arg(row, 2, 10, QChar('0')))
                    .split('\t');
            ASSERT_EQ(words.size(), 8) << row;
            for (const QString& w : words) {
                w.toUShort(&ok);
                EXPECT_TRUE(ok) << row;
            }
        }
    }
}

TEST(DemoDescription, SettingsCarryConsistentRangeAndLengthTables) {
    IniFile config(demoPath(QStringLiteral("Config.ini")));
    // The kk key must be absent or empty.
    EXPECT_EQ(config.readString(QStringLiteral("Systemset"), QStringLiteral("kk")), QString());
    // This Length is the last index, since the loop includes it; each caption read from
    // VoltageLelve must have a positive value in VGridLelve.
    const int ranges = config.readInt(QStringLiteral("VoltageLelve"), QStringLiteral("Length"), 0);
    EXPECT_GT(ranges, 0);
    for (int i = 0; i <= ranges; ++i) {
        const QString caption =
            config.readString(QStringLiteral("VoltageLelve"), QString::number(i)).trimmed();
        EXPECT_GT(config.readFloat(QStringLiteral("VGridLelve"), caption, 0.0), 0.0)
            << caption.toStdString();
    }
    // Length 79 is the last index of 80 items, 0 to 79, and item i must hold i + 1.
    EXPECT_EQ(config.readInt(QStringLiteral("FrequencyLelve"), QStringLiteral("Length"), 0), 79);
    for (int i = 0; i < 80; ++i) {
        // A wave file of n × 800 samples selects length item n - 1 on import.
        EXPECT_EQ(config.readInt(QStringLiteral("FGridLelve"), QString::number(i), 0), i + 1);
    }
}

}  // namespace
}  // namespace tevra
