#include "link/ModemLineSettings.h"

#include "catalogue/IniFile.h"
#include "link/TComPort.h"

namespace {
const char* const DtrTexts[] = {"Disable", "Enable", "Handshake"};
const char* const RtsTexts[] = {"Disable", "Enable", "Handshake", "Toggle"};

template <size_t N> int IndexOf(const char* const (&texts)[N], const QString& value)
{
    for (size_t i = 0; i < N; ++i)
        if (value.trimmed().compare(QLatin1String(texts[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}
}   // namespace

void LoadModemLines(const IniFile& ini, const QString& section, PortSettings& port)
{
    const int dtr = IndexOf(DtrTexts, ini.ReadString(section, QStringLiteral("DTR"), QString()));
    if (dtr >= 0)
        port.FlowControl.Dtr = TComPort::DtrControl(dtr);
    const int rts = IndexOf(RtsTexts, ini.ReadString(section, QStringLiteral("RTS"), QString()));
    if (rts >= 0)
        port.FlowControl.Rts = TComPort::RtsControl(rts);
}

void StoreModemLines(IniFile& ini, const QString& section, const PortSettings& port)
{
    // Lines left off are not written into a file that never named them: the file stays as it was.
    auto write = [&](const QString& key, int value, const char* text) {
        if (value != 0 || !ini.ReadString(section, key, QString()).isEmpty())
            ini.WriteString(section, key, QLatin1String(text));
    };
    write(QStringLiteral("DTR"), int(port.FlowControl.Dtr), DtrTexts[int(port.FlowControl.Dtr)]);
    write(QStringLiteral("RTS"), int(port.FlowControl.Rts), RtsTexts[int(port.FlowControl.Rts)]);
}

void LoadModemLines(const IniFile& ini, TComPort& port)
{
    LoadModemLines(ini, port.objectName(), port);
}

void StoreModemLines(IniFile& ini, const TComPort& port)
{
    StoreModemLines(ini, port.objectName(), port);
}
