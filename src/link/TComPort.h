#pragma once
// Serial port over a termios descriptor. Open, Close, Read, AbortAllAsync and the settings calls
// belong to the window thread; Write is called from the worker. Receive notifications are
// delivered on the thread that opened the port.
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <mutex>

class IniFile;
class QSocketNotifier;

// The settings file of the port objects, relative to the working folder.
inline constexpr const char* SettingsFileName = "data/settings.ini";

class TComPort : public QObject {
    Q_OBJECT
public:
    enum class Baud {
        Custom, br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200,
        br38400, br56000, br57600, br115200, br128000, br256000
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

    using RxCharHandler = std::function<void(TComPort& port, int count)>;

    // The object name is the settings section ("ComPort" for every port of the program).
    explicit TComPort(const QString& name = QStringLiteral("ComPort"), QObject* parent = nullptr);
    ~TComPort() override;

    // Settings; they reach the line at the next Open.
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

    bool Connected() const { return fd_ >= 0; }

    void Open();     // throws std::runtime_error with the reason; the port then stays closed
    void Close();    // throws on an OS error, but is closed afterwards all the same
    int Write(const uint8_t* bytes, int count);   // any thread; throws on a port error or cancel
    int Read(uint8_t* buffer, int count);          // returns at once with what has arrived
    void AbortAllAsync();

    // One handler at a time; it is dropped when `receiver` is destroyed.
    void SetOnRxChar(QObject* receiver, RxCharHandler handler);
    void ClearOnRxChar(QObject* receiver);   // only if `receiver` is the one bound

    void LoadSettings(const IniFile& ini);
    void StoreSettings(IniFile& ini) const;   // in memory only
    // A file that is there but not read (not a regular file, too large) keeps the current values;
    // the result then says why, for the event log. Empty otherwise.
    QString LoadSettings(const QString& fileName);
    void StoreSettings(const QString& fileName) const;   // throws FileSaveError; the old file stays

    FlowPreset CurrentFlowPreset() const;
    void ApplyFlowPreset(FlowPreset preset);

    // Bits per second of a Baud value (Custom gives `custom`).
    static int BaudValue(Baud baud, int custom);
    // "/dev/ttyUSB0" stays; "ttyUSB0" is looked up in /dev; "COMn" (old settings files) is /dev/ttyS(n-1).
    static QString DevicePath(const QString& portName);

private:
    void OnReadyRead();
    void Configure();    // line settings onto fd_, read back; throws
    void CloseHandles();

    int fd_ = -1;
    int wakeFd_ = -1;           // eventfd that cancels a pending Write
    bool pty_ = false;
    std::mutex writeMutex_;     // Write against Close
    QSocketNotifier* notifier_ = nullptr;
    QPointer<QObject> rxReceiver_;
    RxCharHandler rxHandler_;
};
