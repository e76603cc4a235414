// The port's settings: flow-control presets and the settings file's section of the port.
#include "link/PortSettings.h"

#include "catalogue/IniFile.h"
#include "hartip/HartIpReplyWait.h"
#include "link/ModemLineSettings.h"
#include "link/PortSettingTexts.h"

#include <QCoreApplication>

#include <cstddef>

using namespace porttexts;

namespace {

template <size_t N> int IndexOf(const char* const (&texts)[N], const QString& value)
{
    for (size_t i = 0; i < N; ++i)
        if (value.compare(QLatin1String(texts[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

}   // namespace

PortSettings::FlowPreset PortSettings::CurrentFlowPreset() const
{
    const auto& f = FlowControl;
    const bool xonXoff = f.XonXoffIn && f.XonXoffOut;
    const bool noXonXoff = !f.XonXoffIn && !f.XonXoffOut;
    if (f.Rts == RtsControl::Handshake && f.OutCtsFlow && noXonXoff)
        return FlowPreset::Hardware;
    if (f.Rts == RtsControl::Disable && !f.OutCtsFlow && xonXoff)
        return FlowPreset::Software;
    if (f.Rts == RtsControl::Disable && !f.OutCtsFlow && noXonXoff)
        return FlowPreset::None;
    return FlowPreset::Custom;
}

void PortSettings::ApplyFlowPreset(FlowPreset preset)
{
    auto& f = FlowControl;
    switch (preset) {
    case FlowPreset::Hardware:
        f.Rts = RtsControl::Handshake;
        f.OutCtsFlow = true;
        f.XonXoffIn = f.XonXoffOut = false;
        break;
    case FlowPreset::Software:
        f.Rts = RtsControl::Disable;
        f.OutCtsFlow = false;
        f.XonXoffIn = f.XonXoffOut = true;
        break;
    case FlowPreset::None:
        f.Rts = RtsControl::Disable;
        f.OutCtsFlow = false;
        f.XonXoffIn = f.XonXoffOut = false;
        break;
    case FlowPreset::Custom: break;
    }
}

QString PortSettings::LineWarning() const
{
    if (!FlowControl.XonXoffIn && !FlowControl.XonXoffOut)
        return QString();
    return QCoreApplication::translate(
        "PortSettings", "Программное управление потоком (XON/XOFF) из настроек порта к линии HART не применяется.");
}

void PortSettings::Load(const IniFile& ini, const QString& section)
{
    // A missing key reads back as the current value and so keeps it.
    Port = ini.ReadString(section, QStringLiteral("Port"), Port);

    const int baud = IndexOf(BaudTexts,
        ini.ReadString(section, QStringLiteral("BaudRate"), QLatin1String(BaudTexts[int(BaudRate)])).trimmed());
    BaudRate = baud >= 0 ? Baud(baud) : Baud::br9600;

    bool ok = false;
    const int custom = ini.ReadString(section, QStringLiteral("CustomBaudRate"), QString()).trimmed().toInt(&ok);
    CustomBaudRate = ok && custom > 0 ? custom : 9600;   // no line runs at 0 or fewer bits per second

    const int stop = IndexOf(StopBitTexts,
        ini.ReadString(section, QStringLiteral("StopBits"), QLatin1String(StopBitTexts[int(StopBits)])).trimmed());
    StopBits = stop >= 0 ? StopBitCount(stop) : StopBitCount::One;

    const QString dataText = ini.ReadString(section, QStringLiteral("DataBits"), QString::number(DataBits)).trimmed();
    const int data = dataText.toInt(&ok);
    DataBits = ok && data >= 5 && data <= 8 && dataText.size() == 1 ? data : 8;

    const int parity = IndexOf(ParityTexts,
        ini.ReadString(section, QStringLiteral("Parity"), QLatin1String(ParityTexts[int(Parity)])).trimmed());
    Parity = parity >= 0 ? ParityBits(parity) : ParityBits::None;

    const int flow = IndexOf(
        FlowTexts, ini.ReadString(section, QStringLiteral("FlowControl"), QStringLiteral("Custom")).trimmed());
    ApplyFlowPreset(flow >= 0 ? FlowPreset(flow) : FlowPreset::Custom);
    hart::ip::LoadReplyWait(ini, section, *this);
}

void PortSettings::Store(IniFile& ini, const QString& section) const
{
    ini.WriteString(section, QStringLiteral("Port"), Port);
    ini.WriteString(section, QStringLiteral("BaudRate"), QLatin1String(BaudTexts[int(BaudRate)]));
    if (BaudRate == Baud::Custom)
        ini.WriteString(section, QStringLiteral("CustomBaudRate"), QString::number(CustomBaudRate));
    ini.WriteString(section, QStringLiteral("StopBits"), QLatin1String(StopBitTexts[int(StopBits)]));
    ini.WriteString(section, QStringLiteral("DataBits"), QString::number(DataBits));
    ini.WriteString(section, QStringLiteral("Parity"), QLatin1String(ParityTexts[int(Parity)]));
    ini.WriteString(section, QStringLiteral("FlowControl"), QLatin1String(FlowTexts[int(CurrentFlowPreset())]));
    hart::ip::StoreReplyWait(ini, section, *this);
}

PortSettings PortSettings::FromFile(const QString& fileName, const QString& section, QString* problem)
{
    const IniFile ini(fileName);
    PortSettings settings;
    settings.Load(ini, section);
    LoadModemLines(ini, section, settings);
    if (problem)
        *problem = ini.ReadProblem();
    return settings;
}
