// The frames of a sub-device in and out of command 77, byte for byte.
#include "hartip/SubDeviceLine.h"
#include "hartip/SubDevices.h"

#include <QtTest>

namespace {

SubDeviceLine::Route TestRoute()
{
    SubDeviceLine::Route r;
    r.IoSystem = {0x26, 0xF0, 0xF0, 0x10, 0x00};
    r.Card = 1;
    r.Channel = 2;
    r.Device = {0x26, 0x0A, 0x0A, 0x10, 0x00};
    return r;
}

QByteArray Hex(const char* text)
{
    return QByteArray::fromHex(text);
}

}   // namespace

class TestSubDeviceFrames : public QObject {
    Q_OBJECT
private slots:
    void wrap_data();
    void wrap();
    void unwrap_data();
    void unwrap();
    void subDeviceSummary_data();
    void subDeviceSummary();
    void capabilities();
};

void TestSubDeviceFrames::wrap_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("wrapped");
    QTest::addColumn<int>("polled");   // -1: none
    // Command 13 to the device's long address: card, channel, five preambles, frame without checksum.
    QTest::newRow("long frame") << Hex("ffffffffff82a60a0a10000d00"
                                       "39")
                                << Hex("ffffffffff"
                                       "82a6f0f01000"
                                       "4d"
                                       "0b"
                                       "010205"
                                       "82a60a0a10000d00"
                                       "4d")
                                << -1;
    // Command 0 to polling address 0 becomes command 0 to the device's long address.
    QTest::newRow("short frame") << Hex("ffffffffff0280000082")
                                 << Hex("ffffffffff"
                                        "82a6f0f01000"
                                        "4d"
                                        "0b"
                                        "010205"
                                        "82a60a0a10000000"
                                        "40")
                                 << 0x80;
    QTest::newRow("not a request") << Hex("ffffffffff0680000000") << QByteArray() << -1;
}

void TestSubDeviceFrames::wrap()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, wrapped);
    QFETCH(int, polled);
    std::optional<uint8_t> shortAddress;
    QCOMPARE(SubDeviceLine::Wrap(TestRoute(), request, &shortAddress).toHex(' '), wrapped.toHex(' '));
    QCOMPARE(shortAddress.has_value(), polled >= 0);
    if (polled >= 0)
        QCOMPARE(int(*shortAddress), polled);
}

void TestSubDeviceFrames::unwrap_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<int>("polled");
    QTest::addColumn<QByteArray>("frame");
    // A 77 reply: status, card, channel, the device's reply without its checksum.
    QTest::newRow("long reply") << Hex("ffffff"
                                       "86a6f0f01000"
                                       "4d"
                                       "0e"
                                       "0000"
                                       "0102"
                                       "86260a0a10000d"
                                       "0200"
                                       "00"
                                       "cc")
                                << -1
                                << Hex("ffffffffff"
                                       "86260a0a10000d020000"
                                       "bf");
    QTest::newRow("asked short, given short") << Hex("ffffff"
                                                     "86a6f0f01000"
                                                     "4d"
                                                     "0e"
                                                     "0000"
                                                     "0102"
                                                     "86660a0a100000"
                                                     "0200"
                                                     "00"
                                                     "cc")
                                              << 0x80
                                              << Hex("ffffffffff"
                                                     "06c000020000"
                                                     "c4");
    QTest::newRow("refused: no device frame") << Hex("ffffff"
                                                     "86a6f0f01000"
                                                     "4d"
                                                     "02"
                                                     "2300"
                                                     "00")
                                              << -1 << QByteArray();
    QTest::newRow("another command") << Hex("ffffff"
                                            "86a6f0f01000"
                                            "00"
                                            "02"
                                            "0000"
                                            "00")
                                     << -1 << QByteArray();
}

void TestSubDeviceFrames::unwrap()
{
    QFETCH(QByteArray, reply);
    QFETCH(int, polled);
    QFETCH(QByteArray, frame);
    std::optional<uint8_t> shortAddress;
    if (polled >= 0)
        shortAddress = uint8_t(polled);
    QCOMPARE(SubDeviceLine::Unwrap(reply, shortAddress).toHex(' '), frame.toHex(' '));
}

void TestSubDeviceFrames::subDeviceSummary_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("tag");
    // Index 2 on card 0, channel 1: manufacturer 0x00E6, expanded type 0xE60B, id 0B1003, HART 5.
    const QByteArray tag = QByteArray("GD-201").leftJustified(32, '\0');
    QTest::newRow("hart 5 gas detector") << Hex("0002"
                                                "00"
                                                "01"
                                                "00e6"
                                                "e60b"
                                                "0b1003"
                                                "05")
            + tag
            + Hex("01"
                  "01"
                  "00e6") << true << 2 << "260b0b1003"
                                         << "GD-201";
    // A HART 7 device: the expanded type's top two bits are not part of the address.
    QTest::newRow("hart 7, expanded type") << Hex("0001"
                                                  "00"
                                                  "00"
                                                  "6001"
                                                  "e6f0"
                                                  "123456"
                                                  "07")
            + QByteArray("PT 7").leftJustified(32, ' ')
            + Hex("01"
                  "01"
                  "6001") << true << 1 << "26f0123456"
                                           << "PT 7";
    QTest::newRow("cut short") << Hex("0001"
                                      "00"
                                      "00"
                                      "00e6"
                                      "e60a"
                                      "0a1000"
                                      "05")
                               << false << 0 << ""
                               << "";
}

void TestSubDeviceFrames::subDeviceSummary()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, valid);
    const auto s = hart::ip::DecodeSubDevice(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    QCOMPARE(s.has_value(), valid);
    if (!valid)
        return;
    QTEST(s->Index, "index");
    const auto address = s->Address();
    QTEST(QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(address.data()), 5).toHex()), "address");
    QTEST(s->LongTag, "tag");
}

void TestSubDeviceFrames::capabilities()
{
    const QByteArray data = Hex("02"
                                "04"
                                "40"
                                "0011"
                                "01"
                                "01"
                                "00");
    const auto c = hart::ip::DecodeIoCapabilities(reinterpret_cast<const uint8_t*>(data.constData()), int(data.size()));
    QVERIFY(c);
    QCOMPARE(c->Cards, 2);
    QCOMPARE(c->ChannelsPerCard, 4);
    QCOMPARE(c->SubDevicesPerChannel, 64);
    QCOMPARE(c->DevicesDetected, 17);
    QVERIFY(!hart::ip::DecodeIoCapabilities(reinterpret_cast<const uint8_t*>(data.constData()), 4));
}

QTEST_GUILESS_MAIN(TestSubDeviceFrames)
#include "test_subdevice_frames.moc"
