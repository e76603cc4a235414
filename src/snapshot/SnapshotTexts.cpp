#include "snapshot/SnapshotTexts.h"

#include "catalogue/ValueFormats.h"
#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"

SnapshotTexts::SnapshotTexts(const Snapshot& snapshot)
{
    if (InterfaceIsEnglish() && !snapshot.CatalogueFile.isEmpty())
        english_ = CatalogueEnglish(CatalogueFile(snapshot.CatalogueFile));
}

ShownEntryTexts SnapshotTexts::Of(const SnapshotEntry& entry) const
{
    ShownEntryTexts shown {entry.Name, entry.UnitText, entry.ValueText};
    if (!InterfaceIsEnglish())
        return shown;
    if (const QString name = english_.Name(entry.Code); !name.isEmpty())
        shown.Name = name;
    shown.Unit = ShownUnitText(entry.UnitCode, entry.UnitText);
    if (!entry.Valid)
        return shown;
    if (entry.Type == ptList) {
        const QString item = english_.ListText(entry.Code, QString::number(TruncateValue32(entry.Value)));
        if (!item.isEmpty())
            shown.Value = item;
    } else if (entry.Type >= ptFloat32 && entry.Type <= ptSpec) {
        // Numbers read the same in either language; a float's error word is said again in English.
        Properties p;
        p.Type = entry.Type;
        p.Value = entry.Value;
        p.Valid = true;
        shown.Value = FormatValue(p);
    }
    return shown;
}
