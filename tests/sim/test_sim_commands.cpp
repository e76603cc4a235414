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

}   // namespace

class TestSimCommands : public QObject {
    Q_OBJECT
private slots:
    void commands_data();
    void commands();
    void burstBitOnlyWhileBursting();
    void moreStatusUntilCommand48();
    void secondaryMasterOnAMultidropLine();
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

QTEST_GUILESS_MAIN(TestSimCommands)
#include "test_sim_commands.moc"
