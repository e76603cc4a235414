#include "caltable/CalLevelText.h"

#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"

QString CalLevelText(double level)
{
    // Levels travel as singles, so the grid shows them exactly as a float32 parameter is shown.
    Properties entry;
    entry.Type = ptFloat32;
    entry.Valid = true;
    entry.Value = float(level);
    return FormatValue(entry);
}
