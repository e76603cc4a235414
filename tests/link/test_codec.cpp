#include "link/Encodings.h"
#include "link/Frame.h"

#include <QLocale>
#include <QtTest>
#include <cmath>

namespace {
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}
QByteArray bytesOf(const clSend& s)
{
    return QByteArray(reinterpret_cast<const char*>(s.Bytes()), int(s.Length()));
}

// Feeds a stream through the assembler and returns every frame it completes.
QList<QByteArray> assemble(const QByteArray& stream)
{
    FrameAssembler assembler;
    QList<QByteArray> frames;
    for (char c : stream)
        assembler.Push(uint8_t(c), [&](const uint8_t* frame, int length, bool checksumOk) {
            if (checksumOk)
                frames.append(QByteArray(reinterpret_cast<const char*>(frame), length));
        });
    return frames;
}

// A valid reply: preambles, delimiter, address, command, count, status, data, checksum.
QByteArray reply(
    uint8_t delimiter, const QByteArray& address, uint8_t command, const QByteArray& statusAndData, int preambles = 5)
{
    QByteArray body;
    body.append(char(delimiter));
    body.append(address);
    body.append(char(command));
    body.append(char(statusAndData.size()));
    body.append(statusAndData);
    body.append(char(hart::Checksum(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size()))));
    return QByteArray(preambles, char(0xFF)) + body;
}
}   // namespace

class TestCodec : public QObject {
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void loadRejects_data();
    void loadRejects();
    void loadAccessors();
    void assembler_data();
    void assembler();
    void assemblerLengthLimit();
    void assemblerSilenceAndReset();
    void unpackAscii_data();
    void unpackAscii();
    void hartDate_data();
    void hartDate();
    void hartDateFollowsTheLocale_data();
    void hartDateFollowsTheLocale();
    void floats();
};

void TestCodec::requests_data()
{
    QTest::addColumn<bool>("longFrame");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("command 0 at polling address 3")
        << false << hex("03") << 0 << QByteArray() << hex("FFFFFFFFFF 02 83 00 00 81");
    QTest::newRow("long: only the master bit is added")
        << true << hex("260A000001") << 0 << QByteArray() << hex("FFFFFFFFFF 82 A6 0A 00 00 01 00 00 2F");
    QTest::newRow("command 33 with four codes") << true << hex("260A000001") << 33 << hex("C9 CA 8C 8D")
                                                << hex("FFFFFFFFFF 82 A6 0A 00 00 01 21 04 C9 CA 8C 8D 08");
}

void TestCodec::requests()
{
    QFETCH(bool, longFrame);
    QFETCH(QByteArray, address);
    QFETCH(int, command);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, expected);
    clSend s;
    const auto* d = reinterpret_cast<const uint8_t*>(data.constData());
    if (longFrame)
        s.BuildLongFrame(
            5, reinterpret_cast<const uint8_t*>(address.constData()), uint8_t(command), d, uint8_t(data.size()));
    else
        s.BuildShortFrame(5, uint8_t(address[0]), uint8_t(command), d, uint8_t(data.size()));
    QCOMPARE(bytesOf(s).toHex(' '), expected.toHex(' '));
    QCOMPARE(int(s.Command()), command);
    const QByteArray wire = bytesOf(s);
    QCOMPARE(int(hart::Checksum(reinterpret_cast<const uint8_t*>(wire.constData()) + 5, uint32_t(wire.size() - 5))), 0);
}

void TestCodec::loadRejects_data()
{
    QTest::addColumn<QByteArray>("frame");
    const QByteArray good = reply(0x06, hex("80"), 0, hex("0000 FE"));
    QByteArray badSum = good;
    badSum[badSum.size() - 1] = char(badSum.at(badSum.size() - 1) ^ 1);
    QTest::newRow("bad checksum") << badSum;
    QTest::newRow("two preambles") << good.mid(3);
    QTest::newRow("command 254") << reply(0x06, hex("80"), 254, hex("0000"));
    QTest::newRow("command 255") << reply(0x86, hex("A60A000001"), 255, hex("0000"));
    QTest::newRow("too short after preambles") << hex("FFFFFF 06 80 86");
    QTest::newRow("long frame cut before its byte count") << hex("FFFFFF 86 A6 0A 00 2C");
    // No room for the two status bytes: it carries no response code at all.
    QTest::newRow("byte count 0") << reply(0x86, hex("A60A000001"), 182, QByteArray());
    QTest::newRow("byte count 1") << reply(0x86, hex("A60A000001"), 182, hex("07"));
    QTest::newRow("128 bytes") << QByteArray(100, char(0xFF)) + reply(0x06, hex("80"), 0, QByteArray(20, 0), 3);
}

void TestCodec::loadRejects()
{
    QFETCH(QByteArray, frame);
    clReceive r;
    r.Load(frame);
    QCOMPARE(r.Length(), 0u);
    QVERIFY(!r.IsValid());
    QCOMPARE(r.DataLength(), 0);
}

void TestCodec::loadAccessors()
{
    clReceive r;
    r.Load(reply(0x86, hex("A60A000001"), 33, hex("05 48 C7 20 3F800000")));
    QVERIFY(r.IsValid());
    QVERIFY(r.IsLongAddress());
    QCOMPARE(int(r.Command()), 33);
    QCOMPARE(r.Status(), uint16_t(0x4805));
    QCOMPARE(int(r.FirstAddressByte()), 0xA6);
    QCOMPARE(r.DataLength(), 6);
    QCOMPARE(int(r.Data()[0]), 0xC7);
    QCOMPARE(FloatFromBigEndian(r.Data() + 2), 1.0f);

    // A copy is complete in itself.
    clReceive copy = r;
    r.Clear();
    QCOMPARE(int(copy.Command()), 33);
    QCOMPARE(copy.DataLength(), 6);

    // A reply whose byte count claims more than it carries is bounded by the checksum.
    clReceive shortReply;
    shortReply.Load(reply(0x06, hex("80"), 0, hex("0000 FE 26")));
    QCOMPARE(shortReply.DataLength(), 2);
    QCOMPARE(clReceive().DataLength(), 0);
}

void TestCodec::assembler_data()
{
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("frames");
    const QByteArray a = reply(0x06, hex("80"), 0, hex("0000 FE E6 0A"));
    const QByteArray b = reply(0x86, hex("A60A000001"), 33, hex("0000 C7 20 3F800000"));
    const QByteArray burst = reply(0x81, hex("660A000001"), 33, hex("0000 C7 20 3F800000"), 3);
    clSend echo;
    const uint8_t address[5] = {0x26, 0x0A, 0, 0, 1};
    echo.BuildLongFrame(5, address, 33, nullptr, 0);
    const QByteArray echoBytes = bytesOf(echo);
    QTest::newRow("one reply") << a << QList<QByteArray> {a};
    QTest::newRow("stray byte before") << hex("55") + a << QList<QByteArray> {a};
    QTest::newRow("lone FF then junk") << hex("FF 13 FF 22 44") + a << QList<QByteArray> {a};
    QTest::newRow("back to back") << a + b << QList<QByteArray> {a, b};
    QTest::newRow("burst frame") << burst << QList<QByteArray> {burst};
    QTest::newRow("echo of our request dropped") << echoBytes + b << QList<QByteArray> {b};
    // A failed candidate is scanned again from after its delimiter, so the frames it swallowed come out.
    QTest::newRow("truncated reply, then two whole ones") << a.left(9) + b + b << QList<QByteArray> {b, b};
    QTest::newRow("preambles and a burst delimiter as noise") << hex("FF FF 81") + a + b << QList<QByteArray> {a, b};
    QTest::newRow("long frame cut in its address") << b.left(8) + a << QList<QByteArray> {a};
    QTest::newRow("noise announcing 30 bytes hides two frames")
        << hex("FF FF 06 80 00 1E") + a + b << QList<QByteArray> {a, b};
    QTest::newRow("byte count past the longest frame") << hex("FF FF 06 80 00 7C") + a << QList<QByteArray> {a};
}

void TestCodec::assembler()
{
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, frames);
    QCOMPARE(assemble(stream), frames);
}

void TestCodec::assemblerLengthLimit()
{
    // 5 preambles + delimiter, address, command, count + count bytes + checksum = 127.
    const QByteArray longest = reply(0x06, hex("80"), 0, QByteArray(117, char(0x11)));
    QCOMPARE(longest.size(), 127);
    QCOMPARE(assemble(longest), QList<QByteArray> {longest});
    clReceive r;
    r.Load(longest);
    QVERIFY(r.IsValid());
    QCOMPARE(r.DataLength(), 115);
    const QByteArray tooLong = reply(0x06, hex("80"), 0, QByteArray(118, char(0x11)));
    QCOMPARE(tooLong.size(), 128);
    QVERIFY(assemble(tooLong).isEmpty());
}

void TestCodec::assemblerSilenceAndReset()
{
    const QByteArray a = reply(0x06, hex("80"), 0, hex("0000 FE E6 0A"));
    FrameAssembler assembler;
    QList<QPair<QByteArray, bool>> seen;
    const FrameAssembler::Sink sink = [&](const uint8_t* frame, int length, bool checksumOk) {
        seen.append({QByteArray(reinterpret_cast<const char*>(frame), length), checksumOk});
    };
    // Noise that announces more bytes than follow: only the silence after the reply ends it.
    const QByteArray noisy = hex("FF FF 06 80 00 1E") + a;
    assembler.Push(reinterpret_cast<const uint8_t*>(noisy.constData()), int(noisy.size()), sink);
    QVERIFY(seen.isEmpty());
    QVERIFY(assembler.Gathering());
    assembler.LineSilent(sink);
    QCOMPARE(seen, (QList<QPair<QByteArray, bool>> {{a, true}}));
    QVERIFY(!assembler.Gathering());

    // A reset drops a half-gathered frame; its rest is no frame.
    seen.clear();
    assembler.Push(reinterpret_cast<const uint8_t*>(a.constData()), 10, sink);
    assembler.Reset();
    assembler.Push(reinterpret_cast<const uint8_t*>(a.constData()) + 10, int(a.size()) - 10, sink);
    assembler.Push(reinterpret_cast<const uint8_t*>(a.constData()), int(a.size()), sink);
    QCOMPARE(seen, (QList<QPair<QByteArray, bool>> {{a, true}}));

    // A candidate with a bad checksum is shown as failed before its tail is scanned again.
    seen.clear();
    QByteArray bad = a;
    bad[bad.size() - 1] = char(bad.at(bad.size() - 1) ^ 0x40);
    const QByteArray stream = bad + a;
    assembler.Push(reinterpret_cast<const uint8_t*>(stream.constData()), int(stream.size()), sink);
    QCOMPARE(seen, (QList<QPair<QByteArray, bool>> {{bad, false}, {a, true}}));
}

void TestCodec::unpackAscii_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zeros are @") << hex("000000") << QString("@@@@");
    QTest::newRow("spaces") << hex("820820") << QString("    ");
    QTest::newRow("HART") << hex("20 14 94") << QString("HART");
    QTest::newRow("partial group") << hex("820820 82") << QString("     ");
    QTest::newRow("six bytes give eight") << hex("000000 820820") << QString("@@@@    ");
}

void TestCodec::unpackAscii()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(UnpackAscii(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size())), text);
}

void TestCodec::hartDate_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("valid");
    QTest::newRow("29.02.2000") << 29 << 2 << 100 << true;
    QTest::newRow("29.02.2100") << 29 << 2 << 200 << false;
    QTest::newRow("29.02.2024") << 29 << 2 << 124 << true;
    QTest::newRow("29.02.2023") << 29 << 2 << 123 << false;
    QTest::newRow("31.04") << 31 << 4 << 124 << false;
    QTest::newRow("30.04") << 30 << 4 << 124 << true;
    QTest::newRow("0.1.1900") << 0 << 1 << 0 << false;
    QTest::newRow("month 13") << 1 << 13 << 0 << false;
    QTest::newRow("31.12.2155") << 31 << 12 << 255 << true;
}

void TestCodec::hartDate()
{
    QFETCH(int, day);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(bool, valid);
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const uint8_t bytes[3] = {uint8_t(day), uint8_t(month), uint8_t(year)};
    QCOMPARE(IsValidHartDate(bytes[0], bytes[1], bytes[2]), valid);
    const QString expected = valid ? QLocale().toString(QDate(1900 + year, month, day), QLocale::ShortFormat)
                                   : QStringLiteral("некорректная дата");
    QCOMPARE(HartDateText(bytes), expected);
    if (valid)
        QVERIFY(HartDateText(bytes).contains(QString::number(1900 + year).right(2)));
}

void TestCodec::hartDateFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << "24.12.2026";
    // The locale's order and separators, but never a two-digit year.
    QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates) << "12/24/2026";
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << "24.12.2026";
}

void TestCodec::hartDateFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QLocale::setDefault(locale);
    const uint8_t christmas[3] = {24, 12, 126};
    QCOMPARE(HartDateText(christmas), expected);
}

void TestCodec::floats()
{
    const uint8_t one[4] = {0x3F, 0x80, 0x00, 0x00};
    QCOMPARE(FloatFromBigEndian(one), 1.0f);
    uint8_t out[4];
    FloatToBigEndian(1.5f, out);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 4), hex("3FC00000"));
    const uint8_t nan[4] = {0x7F, 0xE0, 0x00, 0x00};
    QVERIFY(std::isnan(FloatFromBigEndian(nan)));
    FloatToBigEndian(FloatFromBigEndian(nan), out);
    QCOMPARE(QByteArray(reinterpret_cast<char*>(out), 4), hex("7FE00000"));
}

QTEST_GUILESS_MAIN(TestCodec)
#include "test_codec.moc"
