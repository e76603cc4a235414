#pragma once
// How long the window waits for each reply from a HART-IP server: a key of the port's section in
// the settings file. A file that does not name it leaves the program's reply wait.
#include <QString>

class IniFile;
struct PortSettings;

namespace hart::ip {

inline constexpr int MinReplyWaitMs = 100;
inline constexpr int MaxReplyWaitMs = 60000;

// The wait the settings give (0: the program's); a missing key keeps the value.
void LoadReplyWait(const IniFile& ini, const QString& section, PortSettings& port);
// Written only when a wait is set or the file names one already: a file that never named it
// stays as it was.
void StoreReplyWait(IniFile& ini, const QString& section, const PortSettings& port);

}   // namespace hart::ip
