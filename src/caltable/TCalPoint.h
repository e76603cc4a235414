#pragma once
#include <cstdint>

// One point of the level gauge's calibration table: a level and the timer code that maps to it.
struct TCalPoint {
    float Level = 0.0f;
    int32_t Code = 0;
};

constexpr int MaxCalPoints = 51;

// The window's table state that the table exchange reads and fills.
struct CalTableState {
    TCalPoint CalTableRead[MaxCalPoints];
    int32_t CalReadCount = 0;
    TCalPoint CalTableWrite[MaxCalPoints];
    int32_t CalWriteCount = 0;
};
