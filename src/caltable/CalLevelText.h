#pragma once
// Texts of the calibration table's cells.
#include <QString>

// A level in the grid's fixed-point form: four digits after the locale's decimal separator.
QString CalLevelText(double level);
