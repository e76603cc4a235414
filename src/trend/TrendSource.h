#pragma once
// The readings of one read, taken from the values the catalogue already holds for the four slots.
#include "trend/TrendModel.h"

class clProperties;
struct VariableSlotsT;

// Slots without an entry, or whose entry has no value yet (just selected), give no reading.
QVector<TrendReading> ReadingsFromSlots(const clProperties& catalogue, const VariableSlotsT& variables);
