// The search's own setting: whether it polls addresses 0–63 or 0–15, kept in the settings file
// beside the port's sections and read back at the next start.
#include "ui/gui/TFHART.h"

#include "catalogue/IniFile.h"
#include "platform/AppPaths.h"

namespace {
const QString SearchSection = QStringLiteral("Search");
const QString WideScanKey = QStringLiteral("WideScan");
}   // namespace

void TFHART::LoadWideScan()
{
    const IniFile ini(SettingsFilePath());
    const QSignalBlocker quiet(WideScan);
    WideScan->setChecked(
        ini.ReadString(SearchSection, WideScanKey, QStringLiteral("0")).trimmed() == QLatin1String("1"));
}

void TFHART::StoreWideScan()
{
    try {
        IniFile ini(SettingsFilePath());
        ini.WriteString(SearchSection, WideScanKey, WideScan->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        ini.Save();
    } catch (const FileSaveError& e) {
        AddLogLine(rkError, tr("Настройка поиска не сохранена. %1").arg(e.Text()));
    }
}
