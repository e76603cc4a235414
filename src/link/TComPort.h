#pragma once
// Serial port over a termios descriptor. Open, Close, Read, AbortAllAsync and the settings calls
// belong to the window thread; Write is called from the worker. Receive notifications are
// delivered on the thread that opened the port.
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class IniFile;
class LineControl;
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

    // Modem lines of the open port; none on a pseudo-terminal, which is never asked for them.
    bool HasModemLines() const { return lines_ != nullptr; }
    // Replaces the open port's modem lines (tests give a pty a fake line to watch the order).
    void SetLineControl(std::unique_ptr<LineControl> lines);
    // RTS toggle: microseconds from the end of the last Write's drain to RTS low, -1 without toggle.
    long long LastRtsLowDelayUs() const { return lastRtsLowUs_.load(); }
    // When the last Write had every byte out (steady clock, ns), for the device's turnaround.
    long long LastWriteDrainedNs() const { return lastDrainedNs_.load(); }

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
    int SendAndWait(const QString& path, const uint8_t* bytes, int count);

    int fd_ = -1;
    int wakeFd_ = -1;           // eventfd that cancels a pending Write
    bool pty_ = false;
    std::mutex writeMutex_;     // Write against Close
    QSocketNotifier* notifier_ = nullptr;
    std::unique_ptr<LineControl> lines_;
    std::atomic<long long> lastRtsLowUs_{-1};
    std::atomic<long long> lastDrainedNs_{0};
    QPointer<QObject> rxReceiver_;
    RxCharHandler rxHandler_;
};
