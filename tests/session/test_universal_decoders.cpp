// The universal and common-practice replies to values, from hex as they travel, and the plan a
// user's texts make.
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "session/UniversalDecoders.h"
#include "session/UniversalPlan.h"
#include "worker/EventText.h"

#include <QtTest>
#include <cmath>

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

class TestUniversalDecoders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    void values();
    void dynamicVariables_data();
    void dynamicVariables();
    void statusVariables();
    void shortReplies_data();
    void shortReplies();
    void longTagAndCounter();
    void additionalStatus_data();
    void additionalStatus();
    void packAscii_data();
    void packAscii();
    void plan_data();
    void plan();
    void planOrder();
    void explanations_data();
    void explanations();
    void anotherDeviceForgetsTheValues();
};

void TestUniversalDecoders::values()
{
    // 1: unit 45 (m), 2.5.
    const QByteArray pv = Hex("2d 40 20 00 00");
    QCOMPARE(DecodePrimaryVariable(Bytes(pv), int(pv.size()))->UnitCode, uint8_t(45));
    QCOMPARE(DecodePrimaryVariable(Bytes(pv), int(pv.size()))->Value, 2.5f);
    // 2: 12 mA, 50 %.
    const QByteArray loop = Hex("41 40 00 00 42 48 00 00");
    QCOMPARE(DecodeLoopCurrentPercent(Bytes(loop), int(loop.size()))->Current, 12.0f);
    QCOMPARE(DecodeLoopCurrentPercent(Bytes(loop), int(loop.size()))->Percent, 50.0f);
    // 14: serial 0x0a1000, unit 12 (kPa), 2000, 0, 10.
    const QByteArray limits = Hex("0a 10 00 0c 44 fa 00 00 00 00 00 00 41 20 00 00");
    const SensorLimits l = *DecodeSensorLimits(Bytes(limits), int(limits.size()));
    QCOMPARE(l.SerialNumber, uint32_t(0x0a1000));
    QCOMPARE(l.UnitCode, uint8_t(12));
    QCOMPARE(l.Upper, 2000.0f);
    QCOMPARE(l.Lower, 0.0f);
    QCOMPARE(l.MinimumSpan, 10.0f);
    // 15: alarm low (1), square root (1), unit 7 (bar), 9, -1, damping 0.5, protected, distributor.
    const QByteArray range = Hex("01 01 07 41 10 00 00 bf 80 00 00 3f 00 00 00 01 e6");
    const RangeInfo r = *DecodeRangeInfo(Bytes(range), int(range.size()));
    QCOMPARE(r.AlarmSelection, uint8_t(1));
    QCOMPARE(r.TransferFunction, uint8_t(1));
    QCOMPARE(r.UnitCode, uint8_t(7));
    QCOMPARE(r.Upper, 9.0f);
    QCOMPARE(r.Lower, -1.0f);
    QCOMPARE(r.Damping, 0.5f);
    QCOMPARE(r.WriteProtect, uint8_t(1));
    // 16: final assembly number, 24 bits.
    const QByteArray assembly = Hex("30 10 14");
    QCOMPARE(*DecodeFinalAssembly(Bytes(assembly), 3), uint32_t(0x301014));
}

void TestUniversalDecoders::dynamicVariables_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("lastUnit");
    // A device with PV only, one with all four, and one whose last slot is cut short.
    QTest::newRow("PV only") << Hex("41 40 00 00 2d 40 20 00 00") << 1 << 45;
    QTest::newRow("four") << Hex("41 40 00 00 2d 40 20 00 00 2d 40 00 00 00 20 41 c0 00 00 24 44 5c 00 00") << 4 << 36;
    QTest::newRow("last slot cut") << Hex("41 40 00 00 2d 40 20 00 00 2d 40 00 00 00 20 41 c0") << 2 << 45;
}

void TestUniversalDecoders::dynamicVariables()
{
    QFETCH(QByteArray, data);
    QFETCH(int, count);
    QFETCH(int, lastUnit);
    const std::optional<DynamicVariables> v = DecodeDynamicVariables(Bytes(data), int(data.size()));
    QVERIFY(v);
    QCOMPARE(v->Current, 12.0f);
    QCOMPARE(int(v->Values.size()), count);
    QCOMPARE(int(v->Values.last().UnitCode), lastUnit);
    QCOMPARE(v->Values.first().Value, 2.5f);
}

void TestUniversalDecoders::statusVariables()
{
    // Extended status 0x08 (failure), then slot 246: pressure, kPa, 100.0, good; slot 247 cut off
    // after its code: one slot decoded.
    const QByteArray data = Hex("08 f6 41 0c 42 c8 00 00 c0 f7 40");
    const std::optional<StatusVariables> v = DecodeStatusVariables(Bytes(data), int(data.size()), 2);
    QVERIFY(v);
    QCOMPARE(v->ExtendedStatus, uint8_t(0x08));
    QCOMPARE(v->Variables.size(), 1);
    QCOMPARE(v->Variables[0].Code, uint8_t(246));
    QCOMPARE(v->Variables[0].Classification, uint8_t(65));
    QCOMPARE(v->Variables[0].UnitCode, uint8_t(12));
    QCOMPARE(v->Variables[0].Value, 100.0f);
    QCOMPARE(v->Variables[0].Status, uint8_t(0xc0));
}

void TestUniversalDecoders::shortReplies_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("1") << 1 << Hex("2d 40 20 00");
    QTest::newRow("2") << 2 << Hex("41 40 00 00 42 48 00");
    QTest::newRow("3") << 3 << Hex("41 40 00 00 2d 40 20 00");
    QTest::newRow("9") << 9 << Hex("08 f6 41 0c 42 c8 00 00");
    QTest::newRow("14") << 14 << Hex("0a 10 00 0c 44 fa 00 00 00 00 00 00 41 20 00");
    QTest::newRow("15") << 15 << Hex("01 01 07 41 10 00 00 bf 80 00 00 3f 00 00 00");
    QTest::newRow("16") << 16 << Hex("30 10");
    QTest::newRow("20") << 20 << QByteArray(31, 'A');
    QTest::newRow("38") << 38 << Hex("01");
    QTest::newRow("48") << 48 << QByteArray();
}

void TestUniversalDecoders::shortReplies()
{
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    // A short reply is nothing decoded, never a read past its end: the data lives in a buffer of
    // exactly its own size.
    std::vector<uint8_t> exact(data.begin(), data.end());
    const uint8_t* d = exact.data();
    const int n = int(exact.size());
    bool decoded = true;
    switch (command) {
    case 1: decoded = DecodePrimaryVariable(d, n).has_value(); break;
    case 2: decoded = DecodeLoopCurrentPercent(d, n).has_value(); break;
    case 3: decoded = DecodeDynamicVariables(d, n).has_value(); break;
    case 9: decoded = DecodeStatusVariables(d, n, 1).has_value(); break;
    case 14: decoded = DecodeSensorLimits(d, n).has_value(); break;
    case 15: decoded = DecodeRangeInfo(d, n).has_value(); break;
    case 16: decoded = DecodeFinalAssembly(d, n).has_value(); break;
    case 20: decoded = DecodeLongTag(d, n).has_value(); break;
    case 38: decoded = DecodeConfigCounterOfReset(d, n).has_value(); break;
    case 48: decoded = DecodeAdditionalStatus(d, n).has_value(); break;
    default: QFAIL("no decoder");
    }
    QVERIFY(!decoded);
}

void TestUniversalDecoders::longTagAndCounter()
{
    QByteArray tag("PT-301 \xfc"
                   "ber");
    tag.append(QByteArray(32 - tag.size(), '\0'));
    QCOMPARE(*DecodeLongTag(Bytes(tag), 32), QString::fromUtf8("PT-301 über"));
    // Revision 7's identity carries the counter in bytes 14-15; an older one has none.
    const QByteArray seven = Hex("fe e1 a3 05 07 01 02 08 00 30 10 14 05 04 01 2c 00 60 52 60 52 01");
    QCOMPARE(*DecodeConfigCounterOfIdentity(Bytes(seven), int(seven.size())), uint16_t(0x012c));
    const QByteArray five = Hex("fe e6 0a 05 05 01 03 08 00 0a 10 00 00 00 01 2c");
    QVERIFY(!DecodeConfigCounterOfIdentity(Bytes(five), int(five.size())));
    const QByteArray reset = Hex("00 07");
    QCOMPARE(*DecodeConfigCounterOfReset(Bytes(reset), 2), uint16_t(7));
}

void TestUniversalDecoders::additionalStatus_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("revision");
    QTest::addColumn<QStringList>("keys");
    // Bytes 0-5 are the manufacturer's: never decoded, whatever their bits.
    QTest::newRow("revision 5, device-specific only")
        << Hex("ff ff ff ff ff ff 00 00 00 00 00 00 00 00") << 5 << QStringList();
    QTest::newRow("revision 5, saturated and fixed") << Hex("00 00 00 00 00 00 00 00 01 00 00 01 00 00") << 5
                                                     << QStringList {"pv_output_saturated", "pv_output_fixed"};
    // The same bytes mean other things from revision 6 on.
    QTest::newRow("revision 7, byte 8 is standardized status 0")
        << Hex("00 00 00 00 00 00 00 00 01 00 00 01 00 00") << 7 << QStringList {"simulation_active"};
    QTest::newRow("revision 7, failure, locked, saturated, fixed")
        << Hex("00 00 00 00 00 00 08 00 80 00 01 00 00 01") << 7
        << QStringList {"failure", "configuration_locked", "pv_output_saturated", "pv_output_fixed"};
    QTest::newRow("revision 7, a short reply")
        << Hex("00 00 00 00 00 00 09") << 7 << QStringList {"maintenance_required", "failure"};
}

void TestUniversalDecoders::additionalStatus()
{
    QFETCH(QByteArray, data);
    QFETCH(int, revision);
    QFETCH(QStringList, keys);
    QStringList got;
    for (const StatusFlag& flag : AdditionalStatusFlags(data, revision))
        got << QString::fromLatin1(flag.Key);
    QCOMPARE(got, keys);
}

void TestUniversalDecoders::packAscii_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<bool>("packs");
    QTest::newRow("tag") << "LT-101" << 6 << true;
    QTest::newRow("lower case taken as upper") << "tank 7" << 12 << true;
    QTest::newRow("eight characters fill six bytes") << "ABCDEFGH" << 6 << true;
    QTest::newRow("nine do not fit") << "ABCDEFGHI" << 6 << false;
    QTest::newRow("no Cyrillic") << QString::fromUtf8("БАК") << 6 << false;
    QTest::newRow("no backquote") << "A`B" << 6 << false;
}

void TestUniversalDecoders::packAscii()
{
    QFETCH(QString, text);
    QFETCH(int, bytes);
    QFETCH(bool, packs);
    uint8_t packed[24] = {};
    QCOMPARE(PackAscii(text, bytes, packed), packs);
    if (packs)
        QCOMPARE(UnpackAscii(packed, bytes).trimmed(), text.toUpper());
}

void TestUniversalDecoders::plan_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("taken");
    QTest::newRow("tag") << "tag"
                         << "PT-1" << true;
    QTest::newRow("tag too long") << "tag"
                                  << "PT-123456" << false;
    QTest::newRow("date") << "date"
                          << "29.02.2024" << true;
    QTest::newRow("no such date") << "date"
                                  << "29.02.2023" << false;
    QTest::newRow("date beyond a year byte") << "date"
                                             << "01.01.2156" << false;
    QTest::newRow("address 63") << "poll-address"
                                << "63" << true;
    QTest::newRow("address 64") << "poll-address"
                                << "64" << false;
    QTest::newRow("negative damping") << "damping"
                                      << "-1" << false;
    QTest::newRow("range") << "range"
                           << "-1.5:9" << true;
    QTest::newRow("range of one value") << "range"
                                        << "5:5" << false;
    QTest::newRow("range not a number") << "range"
                                        << "a:9" << false;
    QTest::newRow("unit by code") << "pv-unit"
                                  << "12" << true;
    QTest::newRow("unit code 250 is none") << "pv-unit"
                                           << "250" << false;
    QTest::newRow("unit by symbol") << "pv-unit" << QString::fromUtf8("кПа") << true;
    QTest::newRow("long tag Latin-1") << "long-tag" << QString::fromUtf8("Tank über 7") << true;
    QTest::newRow("long tag Cyrillic") << "long-tag" << QString::fromUtf8("Бак") << false;
    QTest::newRow("unknown key") << "colour"
                                 << "red" << false;
}

void TestUniversalDecoders::plan()
{
    QFETCH(QString, key);
    QFETCH(QString, text);
    QFETCH(bool, taken);
    hart::UniversalPlan p;
    QString error;
    QCOMPARE(hart::TakeUniversalValue(key, text, p, &error), taken);
    QCOMPARE(error.isEmpty(), taken);
    QCOMPARE(p.Empty(), !taken);
}

void TestUniversalDecoders::planOrder()
{
    hart::UniversalPlan p;
    QString error;
    for (const auto& [key, text] :
        {std::pair {"range", "0:10"}, {"tag", "A"}, {"damping", "2"}, {"date", "01.02.2025"}, {"pv-unit", "7"}})
        QVERIFY2(hart::TakeUniversalValue(key, text, p, &error), qPrintable(error));
    // Tag and date go in one command 18, before the range, whatever order the user gave.
    QCOMPARE(p.Commands(), (QVector<int> {18, 34, 35, 44}));
    QCOMPARE((*p.Range)[0], 0.0f);
    QCOMPARE((*p.Range)[1], 10.0f);
    QCOMPARE(*p.Date, (std::array<uint8_t, 3> {1, 2, 125}));
    QCOMPARE(hart::DescribeUniversalPlan(p).size(), 5);
}

void TestUniversalDecoders::explanations_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("explanation");
    QTest::newRow("range, lower too low") << 35 << 10 << QString::fromUtf8("нижняя граница диапазона слишком мала");
    QTest::newRow("range, upper too low") << 35 << 12 << QString::fromUtf8("верхняя граница диапазона слишком мала");
    QTest::newRow("units") << 44 << 12 << QString::fromUtf8("неверный код единицы");
    QTest::newRow("damping set to nearest") << 34 << 8 << QString::fromUtf8("установлено ближайшее возможное значение");
    QTest::newRow("span") << 35 << 14 << QString::fromUtf8("слишком малый диапазон");
    // A device-specific command's codes are its manufacturer's: nothing is guessed.
    QTest::newRow("device-specific") << 130 << 12 << QString();
    QTest::newRow("a tag has no 10") << 18 << 10 << QString();
}

void TestUniversalDecoders::explanations()
{
    QFETCH(int, command);
    QFETCH(int, code);
    QFETCH(QString, explanation);
    QCOMPARE(ResponseCodeExplanation(command, code), explanation);
    // The refusal's own line stays as it is; the universal page's line adds the meaning.
    QCOMPARE(DeviceErrorText(command, code),
        QStringLiteral("Команда: %1; Код ошибки: %2 [Неизвестный код ошибки]").arg(command).arg(code));
    hart::ExchangeEvent event;
    event.Type = hart::EventType::UniversalNotWritten;
    event.Command = command;
    event.ResponseCode = code;
    QCOMPARE(EventLine(event).Text,
        explanation.isEmpty() ? DeviceErrorText(command, code)
                              : QStringLiteral("%1 (%2)").arg(DeviceErrorText(command, code), explanation));
}

void TestUniversalDecoders::anotherDeviceForgetsTheValues()
{
    DeviceSession session;
    const QByteArray gauge = Hex("fe e6 0a 05 05 01 03 08 00 0a 10 00");
    const QByteArray other = Hex("fe e6 0a 05 05 01 03 08 00 0a 10 01");
    session.ApplyReply(0, Bytes(gauge), int(gauge.size()));
    hart::UniversalValues values;
    values.Read = true;
    values.FinalAssembly = 7;
    session.SetUniversal(values);
    // The same device again (the read itself begins with command 0): the values stay.
    session.ApplyReply(0, Bytes(gauge), int(gauge.size()));
    QVERIFY(session.Universal().Read);
    session.ApplyReply(0, Bytes(other), int(other.size()));
    QVERIFY(!session.Universal().Read);
    QVERIFY(!session.Universal().FinalAssembly);
}

QTEST_GUILESS_MAIN(TestUniversalDecoders)
#include "test_universal_decoders.moc"
