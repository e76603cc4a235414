#pragma once
// The DTR and RTS line choices in the settings file, beside the port's own keys: "DTR" is
// "Disable" or "Enable", "RTS" is "Disable", "Enable", "Handshake" or "Toggle". A missing or
// unknown value keeps what the port has, so old files behave as before. Only a line that is
// not "Disable", or a key the file already has, is written.
#include <QString>

class IniFile;
class TComPort;
struct PortSettings;

void LoadModemLines(const IniFile& ini, const QString& section, PortSettings& settings);
void StoreModemLines(IniFile& ini, const QString& section, const PortSettings& settings);
// The same for the port's own section (its object name).
void LoadModemLines(const IniFile& ini, TComPort& port);
void StoreModemLines(IniFile& ini, const TComPort& port);
