#include "hartip/HartIpReplyWait.h"

#include "catalogue/IniFile.h"
#include "link/PortSettings.h"

namespace hart::ip {

namespace {
const QString ReplyWaitKey = QStringLiteral("HartIpReplyWaitMs");
}

void LoadReplyWait(const IniFile& ini, const QString& section, PortSettings& port)
{
    const QString text = ini.ReadString(section, ReplyWaitKey, QString()).trimmed();
    if (text.isEmpty())
        return;   // as the other keys: a missing one keeps the value
    bool ok = false;
    const int ms = text.toInt(&ok);
    // A number out of range is no wait the dialog could have stored: the program's then.
    port.HartIpReplyWaitMs = ok && ms >= MinReplyWaitMs && ms <= MaxReplyWaitMs ? ms : 0;
}

void StoreReplyWait(IniFile& ini, const QString& section, const PortSettings& port)
{
    if (port.HartIpReplyWaitMs > 0 || !ini.ReadString(section, ReplyWaitKey, QString()).isEmpty())
        ini.WriteString(section, ReplyWaitKey, QString::number(port.HartIpReplyWaitMs));
}

}   // namespace hart::ip
