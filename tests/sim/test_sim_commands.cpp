// Universal and common-practice commands from both masters, with request and reply frames
// written out by hand from the published HART 5 layouts.
#include "SimOptions.h"
#include "SimPort.h"
#include "Simulator.h"

#include <QtTest>

using namespace simtest;

namespace {

// One exchange: "request => reply", "request => -" for no reply; "??" in the reply matches any byte.
using Steps = QStringList;

const char* const kAllow = "FF FF FF FF FF 82 A6 0A 0A 10 00 B6 07 E7 F5 FA 44 9A 40 00 F3 => *";
const char* const kIdentity = "FE E6 0A 05 05 01 03 08 00 0A 10 00";

// The same frame from the secondary master: bit 7 of the first address byte clear. The XOR
// checksum changes by the same bit.
QByteArray AsSecondary(QByteArray frame)
{
    int k = 0;
    while (k < frame.size() && uint8_t(frame[k]) == 0xFF)
        ++k;
    if (k + 1 >= frame.size())
        return frame;
    frame[k + 1] = char(uint8_t(frame[k + 1]) ^ 0x80);
    frame[frame.size() - 1] = char(uint8_t(frame[frame.size() - 1]) ^ 0x80);
    return frame;
}

QString Hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

// The foreign device at polling address 20: long address 21 A3 30 10 14 (primary master A1).
const char* const kForeign = "82 A1 A3 30 10 14";

// A request with preambles, the address given, the command, its data and the checksum.
QByteArray Request(const char* address, int command, const QByteArray& data)
{
    QByteArray frame = hex(address) + char(command) + char(data.size()) + data;
    char checksum = 0;
    for (char b : frame)
        checksum ^= b;
    return hex("FF FF FF FF FF") + frame + checksum;
}

// The response code and data of the single reply to `request`; code -1 when there is none.
QPair<int, QByteArray> Reply(Port& port, const QByteArray& request)
{
    port.Send(request);
    const QList<QByteArray> frames = Frames(port.Read(1));
    if (frames.size() != 1)
        return {-1, {}};
    const QByteArray b = Body(frames[0]);
    const int at = 1 + ((uint8_t(b[0]) & 0x80) ? 5 : 1) + 2;
    return {uint8_t(b[at]), b.mid(at + 2, b.size() - at - 3)};
}

QByteArray LongTag(const char* text)
{
    QByteArray tag(text);
    tag.resize(32, '\0');
    return tag;
}

hartsim::Options ForeignAt20()
{
    hartsim::Options o = FastGauge();
    hartsim::DeviceOptions foreign;
    foreign.kind = hartsim::DeviceKind::Foreign;
    foreign.pollingAddress = 20;
    foreign.level = 500.0f;   // kPa, half of its 0..1000 kPa range
    o.devices.push_back(foreign);
    return o;
}

const char* const kForeignIdentity = "FE E1 A3 05 07 01 02 08 00 30 10 14 05 04 ?? ?? 00 60 52 60 52 01";

}   // namespace

class TestSimCommands : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void burstBitOnlyWhileBursting();
    void moreStatusUntilCommand48();
    void secondaryMasterOnAMultidropLine();
    void foreignDevice_data();
    void foreignDevice();
    void foreignDeviceHasNoFamilyCommands();
    void foreignDeviceByShortAddressAndTags();
};

void TestSimCommands::commands_data()
{
    QTest::addColumn<bool>("secondary");
    QTest::addColumn<Steps>("steps");
    const QList<QPair<const char*, Steps>> rows = {
        {"1 primary variable",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 01 00 35 => FF FF FF FF FF 86 A6 0A 0A 10 00 01 07 00 20 2D 40 20 00 00 5B"}},
        {"2 current and percent",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 02 00 36 => FF FF FF FF FF 86 A6 0A 0A 10 00 02 0A 00 20 41 40 00 00 42 48 00 00 13"}},
        // Current, PV level, SV distance (6 m probe), TV temperature, QV signal amplitude.
        {"3 dynamic variables",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 03 00 37 => FF FF FF FF FF 86 A6 0A 0A 10 00 03 1A 00 20 41 40 00 00 2D 40 20 00 00 2D 40 60 00 00 20 ?? ?? ?? ?? 24 ?? ?? ?? ?? ??"}},
        {"11 by tag at the broadcast address",
            {"FF FF FF FF FF 82 80 00 00 00 00 0B 06 1C 4B 72 C3 18 20 D1 => -",   // GD-201: not this device
                QString(
                    "FF FF FF FF FF 82 80 00 00 00 00 0B 06 31 4B 71 C3 18 20 FF => FF FF FF FF FF 86 80 00 00 00 00 0B 0E 00 20 ")
                    + kIdentity + " 21"}},
        {"11 by tag at its own address",
            {QString(
                 "FF FF FF FF FF 82 A6 0A 0A 10 00 0B 06 31 4B 71 C3 18 20 C9 => FF FF FF FF FF 86 A6 0A 0A 10 00 0B 0E 00 20 ")
                + kIdentity + " 17"}},
        {"14 transducer information",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 0E 00 3A => FF FF FF FF FF 86 A6 0A 0A 10 00 0E 12 00 20 0A 10 00 2D 40 C0 00 00 00 00 00 00 3D CC CC CD 4B"}},
        {"15 output information",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 0F 00 3B => FF FF FF FF FF 86 A6 0A 0A 10 00 0F 13 00 20 00 00 2D 40 A0 00 00 00 00 00 00 3F 80 00 00 00 E6 98"}},
        {"16 final assembly number",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 10 00 24 => FF FF FF FF FF 86 A6 0A 0A 10 00 10 05 00 20 0A 10 00 1F"}},
        {"17 message, read back with 12",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 11 18 50 13 8B 83 78 0E 3D 25 08 81 32 44 16 08 20 82 08 20 82 08 20 82 08 20 73 => FF FF FF FF FF 86 A6 0A 0A 10 00 11 1A 00 60 50 13 8B 83 78 0E 3D 25 08 81 32 44 16 08 20 82 08 20 82 08 20 82 08 20 15",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 0C 00 38 => FF FF FF FF FF 86 A6 0A 0A 10 00 0C 1A 00 40 50 13 8B 83 78 0E 3D 25 08 81 32 44 16 08 20 82 08 20 82 08 20 82 08 20 28"}},
        {"18 tag, descriptor and date, read back with 13",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 12 15 31 4B 77 DF 78 20 4D 00 52 16 04 12 3C 21 60 82 08 20 00 0C 7E 03 => FF FF FF FF FF 86 A6 0A 0A 10 00 12 02 02 20 ??",   // day 0
                "FF FF FF FF FF 82 A6 0A 0A 10 00 12 15 31 4B 77 DF 78 20 4D 00 52 16 04 12 3C 21 60 82 08 20 1F 0C 7E 1C => FF FF FF FF FF 86 A6 0A 0A 10 00 12 17 00 40 31 4B 77 DF 78 20 4D 00 52 16 04 12 3C 21 60 82 08 20 1F 0C 7E 5A",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 0D 00 39 => FF FF FF FF FF 86 A6 0A 0A 10 00 0D 17 00 40 31 4B 77 DF 78 20 4D 00 52 16 04 12 3C 21 60 82 08 20 1F 0C 7E 45"}},
        {"19 final assembly number, read back with 16",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 13 03 12 34 56 54 => FF FF FF FF FF 86 A6 0A 0A 10 00 13 05 00 60 12 34 56 36",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 10 00 24 => FF FF FF FF FF 86 A6 0A 0A 10 00 10 05 00 40 12 34 56 15"}},
        // Address 3 parks the loop current: 7 shows mode 0, and command 0 is answered at 3, not at 0.
        {"6 polling address",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 06 01 10 23 => FF FF FF FF FF 86 A6 0A 0A 10 00 06 02 02 20 16",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 06 01 03 30 => FF FF FF FF FF 86 A6 0A 0A 10 00 06 03 00 40 03 76",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 07 00 33 => FF FF FF FF FF 86 A6 0A 0A 10 00 07 04 00 40 03 00 70",
                "FF FF FF FF FF 02 80 00 00 82 => -",
                QString("FF FF FF FF FF 02 83 00 00 81 => FF FF FF FF FF 06 83 00 0E 00 40 ") + kIdentity + " C9"}},
        // Damping is metrological: refused at access level 230; then 15 and 33 show the new value.
        {"34 damping",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 22 04 40 00 00 00 52 => FF FF FF FF FF 86 A6 0A 0A 10 00 22 02 07 20 37",
                kAllow,
                "FF FF FF FF FF 82 A6 0A 0A 10 00 22 04 42 74 00 00 24 => FF FF FF FF FF 86 A6 0A 0A 10 00 22 02 03 00 13",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 22 04 40 00 00 00 52 => FF FF FF FF FF 86 A6 0A 0A 10 00 22 06 00 40 40 00 00 00 14",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 21 01 06 12 => FF FF FF FF FF 86 A6 0A 0A 10 00 21 08 00 40 06 33 40 00 00 00 2C",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 0F 00 3B => FF FF FF FF FF 86 A6 0A 0A 10 00 0F 13 00 40 00 00 2D 40 A0 00 00 00 00 00 00 40 00 00 00 00 E6 ??"}},
        {"44 primary variable unit",
            {kAllow, "FF FF FF FF FF 82 A6 0A 0A 10 00 2C 01 39 20 => FF FF FF FF FF 86 A6 0A 0A 10 00 2C 02 02 00 1C",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 2C 01 31 28 => FF FF FF FF FF 86 A6 0A 0A 10 00 2C 03 00 40 31 6E",
                "FF FF FF FF FF 82 A6 0A 0A 10 00 01 00 35 => FF FF FF FF FF 86 A6 0A 0A 10 00 01 07 00 40 31 45 1C 40 00 5E"}},
        {"48 additional status",
            {"FF FF FF FF FF 82 A6 0A 0A 10 00 30 00 04 => FF FF FF FF FF 86 A6 0A 0A 10 00 30 10 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 00 30"}},
    };
    for (const auto& row : rows) {
        QTest::addRow("%s, primary", row.first) << false << row.second;
        QTest::addRow("%s, secondary", row.first) << true << row.second;
    }
}

void TestSimCommands::commands()
{
    QFETCH(bool, secondary);
    QFETCH(Steps, steps);
    auto sim = hartsim::Simulator::Start(FastGauge());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QVERIFY(port.IsOpen());
    for (const QString& step : steps) {
        const QStringList parts = step.split(" => ");
        QByteArray request = hex(parts[0].toLatin1().constData());
        QString reply = parts[1];
        if (secondary) {
            request = AsSecondary(request);
            if (reply != "-" && reply != "*" && !reply.endsWith("??"))
                reply = Hex(AsSecondary(hex(reply.toLatin1().constData())));
            else if (reply.endsWith("??")) {
                QStringList b = reply.split(' ');
                int k = 0;
                while (b[k] == "FF")
                    ++k;
                b[k + 1] = QString("%1").arg(b[k + 1].toUInt(nullptr, 16) ^ 0x80, 2, 16, QChar('0')).toUpper();
                reply = b.join(' ');
            }
        }
        port.Send(request);
        const QList<QByteArray> frames = Frames(port.Read(1, reply == "-" ? 300 : 2000));
        if (reply == "-") {
            QVERIFY2(frames.isEmpty(), qPrintable(parts[0]));
            continue;
        }
        QCOMPARE(frames.size(), 1);
        if (reply != "*")
            QVERIFY2(Matches(frames[0], reply), qPrintable(Hex(frames[0]) + "\n   expected " + reply));
    }
}

void TestSimCommands::burstBitOnlyWhileBursting()
{
    auto sim = hartsim::Simulator::Start(FastGauge());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    // A request with bit 6 set gets it cleared in the reply of a device that is not bursting.
    QCOMPARE(Body(Frames(port.Transact("FF FF FF FF FF 82 E6 0A 0A 10 00 00 00 74")).value(0)).mid(0, 2), hex("86 A6"));
    QCOMPARE(Body(Frames(port.Transact("FF FF FF FF FF 82 66 0A 0A 10 00 00 00 F4")).value(0)).mid(0, 2), hex("86 26"));
}

void TestSimCommands::moreStatusUntilCommand48()
{
    hartsim::Options o = FastGauge();
    o.faults.moreStatus = true;
    o.faults.configChanged = true;
    o.faults.malfunction = true;
    auto sim = hartsim::Simulator::Start(o);
    QVERIFY(sim);
    Port port(sim->SlavePath());
    const char* read13 = "FF FF FF FF FF 82 A6 0A 0A 10 00 0D 00 39";
    QCOMPARE(port.Codes(read13), qMakePair(0, 0xF0));   // malfunction, changed, cold start, more status
    // Command 48 carries the malfunction as device-specific bit 0 and clears more-status, already
    // in its own reply.
    const QByteArray status = Frames(port.Transact("FF FF FF FF FF 82 A6 0A 0A 10 00 30 00 04")).value(0);
    QVERIFY2(
        Matches(status, "FF FF FF FF FF 86 A6 0A 0A 10 00 30 10 00 C0 01 00 00 00 00 00 00 00 00 00 00 00 00 00 ??"),
        qPrintable(Hex(status)));
    QCOMPARE(port.Codes(read13), qMakePair(0, 0xC0));
}

void TestSimCommands::secondaryMasterOnAMultidropLine()
{
    auto sim = hartsim::Simulator::Start(FastGaugeAndGasDetector());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    // Secondary master, short address 3: the gas detector, master bit still clear in the reply.
    QCOMPARE(port.Transact("FF FF FF FF FF 02 03 00 00 01"),
        hex("FF FF FF FF FF 06 03 00 0E 00 20 FE E6 0B 05 05 01 01 08 00 0B 10 03 28"));
    // Its current stays parked at 4 mA: command 2 reports 4.0 mA.
    QCOMPARE(Body(Frames(port.Transact("FF FF FF FF FF 82 26 0B 0B 10 03 02 00 B5")).value(0)).mid(10, 4),
        hex("40 80 00 00"));
}

void TestSimCommands::foreignDevice_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reply");   // the reply's data; "??" any byte
    const QByteArray message = QByteArray(24, char(0x82));
    const QByteArray tagDate = hex("41 4B 73 C3 18 20") + QByteArray(12, char(0x82)) + hex("0F 03 7F");
    // 500 kPa in 0..1000 kPa; the loop current is parked at 4 mA at polling address 20.
    const QList<std::tuple<const char*, int, QByteArray, int, QString>> rows = {
        {"0 identity, manufacturer in bytes 17-18", 0, {}, 0, kForeignIdentity},
        {"1 primary variable", 1, {}, 0, "0C 43 FA 00 00"},
        {"2 current and percent", 2, {}, 0, "40 80 00 00 42 48 00 00"},
        {"3 dynamic variables", 3, {}, 0,
            "40 80 00 00 0C 43 FA 00 00 20 ?? ?? ?? ?? 20 ?? ?? ?? ?? 3A 41 BE 66 66"},
        {"6 polling address and loop current mode", 6, hex("15 01"), 0, "15 01"},
        {"6 polling address 64", 6, hex("40"), 2, ""},
        {"7 loop configuration", 7, {}, 0, "14 00"},
        {"8 classifications", 8, {}, 0, "41 40 40 00"},
        {"9 variables with status", 9, hex("00 F5 4D"), 0,
            "00 00 41 0C 43 FA 00 00 C0 F5 00 27 40 80 00 00 C0 4D 00 FA 7F C0 00 00 00 ?? ?? ?? ??"},
        // "ANOTHER MAKER'S TRANSMITTER" in packed ASCII.
        {"12 message", 12, {}, 0, "04 E3 D4 20 54 A0 34 12 C5 4A 74 E0 51 20 4E 4C D2 54 50 54 A0 82 08 20"},
        {"13 tag, descriptor, date", 13, {}, 0, "41 4B 73 C3 18 20 ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? ?? 18 0C 7E"},
        {"14 transducer information", 14, {}, 0, "30 10 14 0C 44 FA 00 00 00 00 00 00 41 20 00 00"},
        {"15 output information", 15, {}, 0, "00 00 0C 44 7A 00 00 00 00 00 00 3F 80 00 00 FB FA 00"},
        {"16 final assembly number", 16, {}, 0, "30 10 14"},
        {"17 message", 17, message, 0, Hex(message)},
        {"18 tag, descriptor, date", 18, tagDate, 0, Hex(tagDate)},
        {"20 long tag", 20, {}, 0, Hex(LongTag("PT-301 PRESSURE TRANSMITTER"))},
        {"22 long tag", 22, LongTag("PT-302"), 0, Hex(LongTag("PT-302"))},
        {"38 configuration changed flag", 38, {}, 0, "00 00"},
        {"38 with another counter", 38, hex("00 05"), 9, ""},
        {"48 additional status", 48, {}, 0, "04 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"33 device variables", 33, hex("00 03"), 0, "00 0C 43 FA 00 00 03 3A 41 BE 66 66"},
        {"34 damping", 34, hex("40 00 00 00"), 0, "40 00 00 00"},
        {"34 damping above 60 s", 34, hex("42 74 00 00"), 3, ""},
        {"35 range", 35, hex("0C 44 7A 00 00 00 00 00 00"), 0, "0C 44 7A 00 00 00 00 00 00"},
        {"35 range in metres", 35, hex("2D 44 7A 00 00 00 00 00 00"), 18, ""},
        {"36 upper range value", 36, {}, 0, ""},
        {"37 lower range value", 37, {}, 0, ""},
        {"40 fixed current while parked", 40, hex("41 40 00 00"), 11, ""},
        {"42 reset", 42, {}, 0, ""},
        {"44 unit bar", 44, hex("07"), 0, "07"},
        {"44 unit metre", 44, hex("2D"), 2, ""},
        {"45 current trim at 4 mA", 45, hex("40 80 00 00"), 0, "40 80 00 00"},
        {"46 current trim at 20 mA", 46, hex("41 A0 00 00"), 0, "41 A0 00 00"},
    };
    for (const auto& [name, command, data, code, reply] : rows)
        QTest::newRow(name) << command << data << code << reply;
}

void TestSimCommands::foreignDevice()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QFETCH(int, code);
    QFETCH(QString, reply);
    auto sim = hartsim::Simulator::Start(ForeignAt20());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    const auto [got, bytes] = Reply(port, Request(kForeign, command, data));
    QCOMPARE(got, code);
    QVERIFY2(Matches(bytes, reply), qPrintable(Hex(bytes) + "\n   expected " + reply));
}

void TestSimCommands::foreignDeviceHasNoFamilyCommands()
{
    auto sim = hartsim::Simulator::Start(ForeignAt20());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    // The family's access (182) and table (183) commands among them, with data that would do.
    for (int command = 128; command <= 253; ++command)
        QCOMPARE(Reply(port, Request(kForeign, command, hex("E7 F5 FA 44 9A 40 00"))), qMakePair(64, QByteArray()));
    QCOMPARE(Reply(port, Request(kForeign, 71, hex("01"))).first, 64);
}

void TestSimCommands::foreignDeviceByShortAddressAndTags()
{
    auto sim = hartsim::Simulator::Start(ForeignAt20());
    QVERIFY(sim);
    Port port(sim->SlavePath());
    QCOMPARE(sim->LongAddress(1), hartsim::Bytes({0x21, 0xA3, 0x30, 0x10, 0x14}));
    // Polling address 20: above the 15 of HART 5. The gauge at 0 answers as before.
    auto identity = Reply(port, Request("02 94", 0, {}));
    QCOMPARE(identity.first, 0);
    QVERIFY2(Matches(identity.second, kForeignIdentity), qPrintable(Hex(identity.second)));
    QCOMPARE(Reply(port, Request("02 80", 0, {})).second.left(3), hex("FE E6 0A"));
    // 11 by its tag and 21 by its long tag, both at the broadcast address; another long tag: no reply.
    QVERIFY(Matches(Reply(port, Request("82 80 00 00 00 00", 11, hex("41 4B 73 C3 18 20"))).second, kForeignIdentity));
    QVERIFY(Matches(Reply(port, Request("82 80 00 00 00 00", 21, LongTag("PT-301 PRESSURE TRANSMITTER"))).second,
        kForeignIdentity));
    QCOMPARE(Reply(port, Request("82 80 00 00 00 00", 21, LongTag("PT-999"))).first, -1);
    // A configuration change counts in bytes 14-15 of command 0, and 38 resets with that counter.
    QCOMPARE(Reply(port, Request(kForeign, 34, hex("40 00 00 00"))).first, 0);
    QCOMPARE(Reply(port, Request(kForeign, 0, {})).second.mid(14, 2), hex("00 01"));
    QCOMPARE(Reply(port, Request(kForeign, 38, hex("00 01"))), qMakePair(0, hex("00 01")));
}

QTEST_GUILESS_MAIN(TestSimCommands)
#include "test_sim_commands.moc"
