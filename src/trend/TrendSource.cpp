#include "trend/TrendSource.h"

#include "catalogue/clProperties.h"

QVector<TrendReading> ReadingsFromSlots(const clProperties& catalogue, const VariableSlotsT& variables)
{
    QVector<TrendReading> readings;
    for (int slot = 0; slot < TrendSlots; ++slot) {
        const int index = variables.Entry[slot];
        if (index < 0 || index >= catalogue.Count())
            continue;
        const Properties& entry = catalogue.Item(index);
        if (!entry.Valid)
            continue;
        readings.append({slot, entry.Code, ShownName(entry), UnitText(entry.UnitCode), entry.Value});
    }
    return readings;
}
