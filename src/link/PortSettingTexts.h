#pragma once
// The texts of the port settings as the settings file spells them, in the order of TComPort's enums.
namespace porttexts {

inline constexpr const char* BaudTexts[] = {"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400",
    "19200", "38400", "56000", "57600", "115200", "128000", "256000"};
inline constexpr int BaudValues[]
    = {0, 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000};
inline constexpr const char* ParityTexts[] = {"None", "Odd", "Even", "Mark", "Space"};
inline constexpr const char* StopBitTexts[] = {"1", "1.5", "2"};
inline constexpr const char* FlowTexts[] = {"Hardware", "Software", "None", "Custom"};

}   // namespace porttexts
