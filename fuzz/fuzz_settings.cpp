// The port settings reader on any file content: every setting lands in its range, the baud rate
// and the flow-control preset follow their texts, and what is stored reads back the same.
#include "FuzzCheck.h"
#include "catalogue/IniFile.h"
#include "link/TComPort.h"

#include <QByteArray>

namespace {

const QString Section = QStringLiteral("ComPort");
const int StandardRates[]
    = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};

QString Text(const IniFile& ini, const char* key, const char* missing)
{
    return ini.ReadString(Section, QLatin1String(key), QLatin1String(missing)).trimmed();
}

// Bits per second the "BaudRate" text must give, 0 for Custom.
int ExpectedRate(const QString& text)
{
    if (text.compare(QLatin1String("custom"), Qt::CaseInsensitive) == 0)
        return 0;
    bool ok = false;
    const int n = text.toInt(&ok);
    if (ok && text == QString::number(n))
        for (int rate : StandardRates)
            if (rate == n)
                return n;
    return 9600;
}

TComPort::FlowPreset ExpectedPreset(const QString& text)
{
    if (text.compare(QLatin1String("hardware"), Qt::CaseInsensitive) == 0)
        return TComPort::FlowPreset::Hardware;
    if (text.compare(QLatin1String("software"), Qt::CaseInsensitive) == 0)
        return TComPort::FlowPreset::Software;
    return TComPort::FlowPreset::None;   // "None", or no change from a new port, which has none
}

// The writer keeps a value on one line: a carriage return inside it is stored as a blank.
QString Flattened(QString v)
{
    return v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool SameSettings(const TComPort& a, const TComPort& b)
{
    return Flattened(a.Port) == b.Port && a.BaudRate == b.BaudRate && a.CustomBaudRate == b.CustomBaudRate
        && a.DataBits == b.DataBits && a.StopBits == b.StopBits && a.Parity == b.Parity
        && a.CurrentFlowPreset() == b.CurrentFlowPreset();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IniFile ini(QStringLiteral("settings.ini"), bytes);
    TComPort port;
    port.LoadSettings(ini);

    FUZZ_CHECK(port.Port.size() <= IniFile::MaxValueLength);
    FUZZ_CHECK(int(port.BaudRate) >= 0 && int(port.BaudRate) <= int(TComPort::Baud::br256000));
    FUZZ_CHECK(port.CustomBaudRate > 0);
    FUZZ_CHECK(port.DataBits >= 5 && port.DataBits <= 8);
    FUZZ_CHECK(int(port.StopBits) >= 0 && int(port.StopBits) <= int(TComPort::StopBitCount::Two));
    FUZZ_CHECK(int(port.Parity) >= 0 && int(port.Parity) <= int(TComPort::ParityBits::Space));

    const int rate = ExpectedRate(Text(ini, "BaudRate", "9600"));
    if (rate == 0)
        FUZZ_CHECK(port.BaudRate == TComPort::Baud::Custom);
    FUZZ_CHECK(TComPort::BaudValue(port.BaudRate, port.CustomBaudRate) == (rate ? rate : port.CustomBaudRate));

    // No preset touches DTR or the XON/XOFF characters; each preset reads back as itself.
    const auto& flow = port.FlowControl;
    FUZZ_CHECK(flow.Dtr == TComPort::DtrControl::Disable && !flow.OutDsrFlow);
    FUZZ_CHECK(flow.XonChar == 17 && flow.XoffChar == 19);
    FUZZ_CHECK(flow.XonXoffIn == flow.XonXoffOut);
    FUZZ_CHECK(port.CurrentFlowPreset() == ExpectedPreset(Text(ini, "FlowControl", "Custom")));

    // Stored into the same file and read again by a new port: nothing changes.
    IniFile copy = ini;
    port.StoreSettings(copy);
    TComPort again;
    again.LoadSettings(copy);
    FUZZ_CHECK(SameSettings(port, again));
    return 0;
}
