#pragma once
// The port's settings as a value: what the settings file says of one port section. The program
// loads them once; the window's port, the progress dialog's port and the port dialog share them.
#include <QString>
#include <cstdint>

class IniFile;

// The settings file of the port objects, relative to the working folder.
inline constexpr const char* SettingsFileName = "data/settings.ini";

struct PortSettings {
    enum class Baud {
        Custom,
        br110,
        br300,
        br600,
        br1200,
        br2400,
        br4800,
        br9600,
        br14400,
        br19200,
        br38400,
        br56000,
        br57600,
        br115200,
        br128000,
        br256000
    };
    enum class ParityBits { None, Odd, Even, Mark, Space };
    enum class StopBitCount { One, OneAndHalf, Two };
    enum class DtrControl { Disable, Enable, Handshake };
    enum class RtsControl { Disable, Enable, Handshake, Toggle };
    enum class FlowPreset { Hardware, Software, None, Custom };

    struct FlowControlSettings {
        DtrControl Dtr = DtrControl::Disable;
        RtsControl Rts = RtsControl::Disable;
        bool OutCtsFlow = false;
        bool OutDsrFlow = false;
        bool XonXoffIn = false;
        bool XonXoffOut = false;
        uint8_t XonChar = 17;
        uint8_t XoffChar = 19;
    };

    // They reach the line at the next Open.
    QString Port = QStringLiteral("/dev/ttyS0");
    Baud BaudRate = Baud::br9600;
    int CustomBaudRate = 9600;
    int DataBits = 8;
    StopBitCount StopBits = StopBitCount::One;
    ParityBits Parity = ParityBits::None;
    FlowControlSettings FlowControl;
    // Linux sizes the driver queues itself; kept so the settings round-trip.
    int InputQueueSize = 1024;
    int OutputQueueSize = 1024;
    // The wait for each reply when the port is a HART-IP server; 0: the program's reply wait.
    int HartIpReplyWaitMs = 0;

    FlowPreset CurrentFlowPreset() const;
    void ApplyFlowPreset(FlowPreset preset);

    // XON/XOFF never reaches the line: HART frames are binary and carry bytes 17 and 19 like any
    // other, which the driver would take out of the stream. The settings keep what the file says;
    // this is the one event-log line that says it is not used, empty when nothing is left out.
    QString LineWarning() const;

    // The line settings of `section`; a missing key keeps the current value.
    void Load(const IniFile& ini, const QString& section);
    void Store(IniFile& ini, const QString& section) const;   // in memory only

    // Everything the program reads of its port from `fileName`: the line settings and the modem
    // lines chosen in the port dialog. `problem` gets why a file that is there was not read.
    static PortSettings FromFile(const QString& fileName, const QString& section, QString* problem = nullptr);
};
