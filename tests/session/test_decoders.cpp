#include "session/DeviceFamily.h"
#include "session/DeviceSession.h"
#include "session/ReplyDecoders.h"
#include "session/SummaryRows.h"

#include <QSignalSpy>
#include <QtTest>

using namespace hart::decode;

namespace {

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
const uint8_t* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const uint8_t*>(data.constData());
}

}   // namespace

// Reply data to values, from hex as it travels on the line.
class TestDecoders : public QObject {
    Q_OBJECT
private slots:
    void identity_data();
    void identity();
    void family_data();
    void family();
    void shortData_data();
    void shortData();
    void identityTexts();
    void variables();
    void rangeAndCurrents();
    void tableReplies();
    void sessionStoresAReply();
};

void TestDecoders::identity_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("manufacturer");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("universal");
    QTest::addColumn<int>("software");
    QTest::addColumn<int>("hardware");
    QTest::addColumn<int>("physical");
    QTest::addColumn<QByteArray>("address");
    // The manufacturer's whole byte; the long address keeps its six low bits.
    QTest::newRow("HART 5 gauge") << Hex("fe e6 0a 05 05 01 03 08 00 0a 10 00") << 0xe6 << 10 << 5 << 3 << 1 << 0
                                  << Hex("26 0a 0a 10 00");
    // Expanded type in bytes 1-2 and the 16-bit manufacturer in bytes 17-18.
    QTest::newRow("HART 7 expanded") << Hex("fe 12 34 05 07 02 04 19 00 aa bb cc 05 00 00 00 00 60 2b") << 0x602b
                                     << 0x1234 << 7 << 4 << 3 << 1 << Hex("12 34 aa bb cc");
    // A HART 7 device whose low type byte is ours must not pass for one of ours.
    QTest::newRow("HART 7 low byte 10") << Hex("fe e0 0a 05 07 01 03 08 00 01 02 03 05 00 00 00 00 00 26") << 0x26
                                        << 0xe00a << 7 << 3 << 1 << 0 << Hex("20 0a 01 02 03");
}

void TestDecoders::identity()
{
    QFETCH(QByteArray, data);
    const auto id = DecodeIdentity(Bytes(data), data.size());
    QVERIFY(id);
    QTEST(int(id->Manufacturer), "manufacturer");
    QTEST(int(id->DeviceType), "deviceType");
    QTEST(int(id->UniversalRevision), "universal");
    QTEST(int(id->SoftwareRevision), "software");
    QTEST(int(id->HardwareRevision), "hardware");
    QTEST(int(id->PhysicalSignalling), "physical");
    QTEST(QByteArray(reinterpret_cast<const char*>(id->Address.data()), 5), "address");
}

// The family is the manufacturer's whole code with the type: six address bits or a type byte alone
// are shared with other makers.
void TestDecoders::family_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("family");
    QTest::addColumn<bool>("gauge");
    QTest::newRow("gauge") << Hex("fe e6 0a 05 05 01 03 08 00 0a 10 00") << true << true;
    QTest::newRow("gas detector") << Hex("fe e6 0b 05 05 01 01 08 00 0b 10 03") << true << false;
    QTest::newRow("manufacturer 0x26, type 10") << Hex("fe 26 0a 05 05 01 03 08 00 0a 10 00") << false << false;
    QTest::newRow("manufacturer 0xe6, type 12") << Hex("fe e6 0c 05 05 01 03 08 00 0a 10 00") << false << false;
    QTest::newRow("HART 7, manufacturer 0x00e6, type 10")
        << Hex("fe 00 0a 05 07 01 03 08 00 0a 10 00 05 00 00 00 00 00 e6") << true << true;
    QTest::newRow("HART 7, manufacturer 0x6052")
        << Hex("fe e1 a3 05 07 01 02 08 00 30 10 14 05 00 00 00 00 60 52") << false << false;
    QTest::newRow("HART 7, low type byte 10, manufacturer 0x26")
        << Hex("fe e0 0a 05 07 01 03 08 00 01 02 03 05 00 00 00 00 00 26") << false << false;
}

void TestDecoders::family()
{
    QFETCH(QByteArray, data);
    const auto id = DecodeIdentity(Bytes(data), data.size());
    QVERIFY(id);
    QTEST(IsOurFamily(*id), "family");
    QTEST(IsOurGauge(*id), "gauge");
}

void TestDecoders::shortData_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("0: eleven bytes") << 0 << Hex("fe e6 0a 05 05 01 03 08 00 0a 10");
    // Twelve bytes are enough for HART 5 but not for a device that puts its manufacturer after them.
    QTest::newRow("0: HART 7 in twelve") << 0 << Hex("fe 12 34 05 07 02 04 19 00 aa bb cc");
    QTest::newRow("7: one byte") << 7 << Hex("03");
    QTest::newRow("13: no date") << 13 << Hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    QTest::newRow("33: three slots") << 33 << QByteArray(18, '\0');
    QTest::newRow("35: no lower value") << 35 << Hex("2d 40 a0 00 00");
    QTest::newRow("79: no value") << 79 << Hex("00 00 2d");
    QTest::newRow("empty") << 71 << QByteArray();
}

void TestDecoders::shortData()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QVERIFY(data.size() < NeededLength(uint8_t(command), Bytes(data), data.size()));
    DeviceSession session;
    QSignalSpy identity(&session, &DeviceSession::IdentityChanged);
    QSignalSpy values(&session, &DeviceSession::ValueChanged);
    QVERIFY(!session.ApplyReply(uint8_t(command), Bytes(data), data.size()));
    QCOMPARE(identity.count(), 0);
    QCOMPARE(values.count(), 0);
    QVERIFY(!session.Identity().Found);
}

void TestDecoders::identityTexts()
{
    // "TAG123  " and "DESCRIPTOR      " in packed ASCII, then 24.12.2026.
    const QByteArray c13 = Hex("50 11 f1 cb 38 20  10 54 c3 48 94 14 3d 28 20 82 08 20  18 0c 7e");
    const auto tag = DecodeTagDescriptorDate(Bytes(c13), c13.size());
    QVERIFY(tag);
    QCOMPARE(tag->Tag, QStringLiteral("TAG123  "));
    QCOMPARE(tag->Descriptor, QStringLiteral("DESCRIPTOR      "));
    QCOMPARE(tag->Date, (std::array<uint8_t, 3> {0x18, 0x0C, 0x7E}));

    const QByteArray c7 = Hex("05 01");
    const auto polling = DecodePollingAddress(Bytes(c7), c7.size());
    QVERIFY(polling);
    QCOMPARE(int(polling->Address), 5);
    QCOMPARE(int(polling->LoopCurrentMode), 1);
}

void TestDecoders::variables()
{
    // Level 1.5 m, current 12 mA, a slot without a variable (250), temperature -20 degC; burst bits 0xA0.
    const QByteArray c33 = Hex("00 2d 3f c0 00 00  02 27 41 40 00 00  fa fa a0 00 00 00  04 20 c1 a0 00 00");
    const auto vars = DecodeVariables(Bytes(c33), c33.size());
    QVERIFY(vars);
    QCOMPARE(vars->size(), 4);
    QCOMPARE(int(vars->at(0).Code), 0);
    QCOMPARE(int(vars->at(0).UnitCode), 0x2d);
    QCOMPARE(vars->at(0).Value, 1.5f);
    QCOMPARE(vars->at(1).Value, 12.0f);
    QCOMPARE(int(vars->at(2).Code), 0xfa);
    QCOMPARE(vars->at(3).Value, -20.0f);
    const auto bits = DecodeBurstBits(Bytes(c33), c33.size());
    QCOMPARE(*bits, (std::array<bool, 8> {true, false, true, false, false, false, false, false}));

    const QByteArray c79 = Hex("8c 00 2d 40 20 00 00");
    const auto written = DecodeWrittenVariable(Bytes(c79), c79.size());
    QCOMPARE(int(written->Code), 0x8c);
    QCOMPARE(int(written->UnitCode), 0x2d);
    QCOMPARE(written->Value, 2.5f);
}

void TestDecoders::rangeAndCurrents()
{
    const QByteArray c35 = Hex("2d 40 a0 00 00 3f 00 00 00");
    const auto range = DecodeRange(Bytes(c35), c35.size());
    QCOMPARE(int(range->UnitCode), 0x2d);
    QCOMPARE(range->Upper, 5.0f);
    QCOMPARE(range->Lower, 0.5f);
    const QByteArray current = Hex("40 80 00 00");
    QCOMPARE(*DecodeCurrent(Bytes(current), current.size()), 4.0f);
    QVERIFY(!DecodeCurrent(Bytes(current), 3));
    const QByteArray lock = Hex("01");
    QCOMPARE(int(*DecodeLock(Bytes(lock), lock.size())), 1);
}

void TestDecoders::tableReplies()
{
    // Counts and codes travel least significant byte first, the level as a big-endian single.
    const QByteArray count = Hex("06 00 00 00");
    QCOMPARE(*DecodeTablePointCount(Bytes(count), count.size()), 6);
    QVERIFY(!DecodeTablePointCount(Bytes(count), 3));
    const QByteArray point = Hex("05 3f c0 00 00 ca 21 00 00");
    const auto p = DecodeTablePoint(Bytes(point), point.size());
    QCOMPARE(int(p->Index), 5);
    QCOMPARE(p->Level, 1.5f);
    QCOMPARE(p->Code, 8650);
    QVERIFY(!DecodeTablePoint(Bytes(point), 8));
    const QByteArray negative = Hex("ff ff ff ff");
    QCOMPARE(*DecodeTablePointCount(Bytes(negative), 4), -1);
}

void TestDecoders::sessionStoresAReply()
{
    DeviceSession session;
    QSignalSpy identity(&session, &DeviceSession::IdentityChanged);
    const QByteArray c0 = Hex("fe e6 0a 05 05 01 03 08 00 0a 10 00");
    QVERIFY(session.ApplyReply(0, Bytes(c0), c0.size()));
    QCOMPARE(identity.count(), 1);
    QVERIFY(session.Identity().Found);
    QCOMPARE(session.CatalogueFileName(), QStringLiteral("10-3.ini"));
    // Rows the device has not spoken of yet are not written.
    const QVector<QPair<int, QString>> rows {{0, "230"}, {1, "10"}, {2, "HART Revision 5"}, {3, "1"}, {4, "3"},
        {5, "1"}, {6, "Bell 202 Current"}, {7, "0a1000"}, {8, "260a0a1000"}};
    QCOMPARE(IdentityRowTexts(session.Identity()), rows);
    const QByteArray c7 = Hex("00 00");
    QVERIFY(session.ApplyReply(7, Bytes(c7), c7.size()));
    QCOMPARE(IdentityRowTexts(session.Identity()).last(), qMakePair(9, QStringLiteral("0")));
    // A later-revision device is named by its whole expanded type.
    const QByteArray c0v7 = Hex("fe e0 0a 05 07 01 03 08 00 01 02 03 05 00 00 00 00 00 26");
    QVERIFY(session.ApplyReply(0, Bytes(c0v7), c0v7.size()));
    QCOMPARE(session.CatalogueFileName(), QStringLiteral("57354-3.ini"));
}

QTEST_GUILESS_MAIN(TestDecoders)
#include "test_decoders.moc"
