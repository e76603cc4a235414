#pragma once
// Serial port over a termios descriptor. Open, Close, AbortAllAsync and the settings calls belong
// to the window thread; the worker writes, waits for bytes and reads them. A receive notification
// (SetOnRxChar) is delivered on the thread that opened the port, for a reader without a worker.
#include "link/LineTransport.h"
#include "link/PortSettings.h"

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

class TComPort : public QObject, public PortSettings, public LineTransport {
    Q_OBJECT
public:
    using RxCharHandler = std::function<void(TComPort& port, int count)>;

    // The object name is the settings section ("ComPort" for every port of the program).
    explicit TComPort(const QString& name = QStringLiteral("ComPort"), QObject* parent = nullptr);
    ~TComPort() override;

    // The settings live in the PortSettings base; these take or give them whole.
    void UseSettings(const PortSettings& settings) { static_cast<PortSettings&>(*this) = settings; }
    const PortSettings& Settings() const { return *this; }

    bool Connected() const override { return fd_ >= 0; }

    void Open();   // throws std::runtime_error with the reason; the port then stays closed
    void Close() override;   // throws on an OS error, but is closed afterwards all the same
    int Write(const uint8_t* bytes, int count) override;   // any thread; throws on a port error or cancel
    int Read(uint8_t* buffer, int count) override;   // returns at once with what has arrived
    bool WaitReadable(int timeoutMs) override;
    void WakeReader() override;
    int CharTimeUs() const override;
    void AbortAllAsync() override;

    // The transport's side of the port.
    QString LineName() const override { return Port; }
    void UseHartLine() override;
    long long RtsToggleDelayUs() const override;

    // Modem lines of the open port; none on a pseudo-terminal, which is never asked for them.
    bool HasModemLines() const { return lines_ != nullptr; }
    // Replaces the open port's modem lines (tests give a pty a fake line to watch the order).
    void SetLineControl(std::unique_ptr<LineControl> lines);
    // RTS toggle: microseconds from the end of the last Write's drain to RTS low, -1 without toggle.
    long long LastRtsLowDelayUs() const { return lastRtsLowUs_.load(); }
    // When the last Write had every byte out (steady clock, ns), for the device's turnaround.
    long long LastWriteDrainedNs() const override { return lastDrainedNs_.load(); }

    // One handler at a time; it is dropped when `receiver` is destroyed. Without one, nothing
    // reads the port on the opener's thread: the worker reads it.
    void SetOnRxChar(QObject* receiver, RxCharHandler handler);
    void ClearOnRxChar(QObject* receiver);   // only if `receiver` is the one bound

    // The port's section (its object name) of a settings file.
    void LoadSettings(const IniFile& ini) { Load(ini, objectName()); }
    void StoreSettings(IniFile& ini) const { Store(ini, objectName()); }   // in memory only
    // A file that is there but not read (not a regular file, too large) keeps the current values;
    // the result then says why, for the event log. Empty otherwise.
    QString LoadSettings(const QString& fileName);
    void StoreSettings(const QString& fileName) const;   // throws FileSaveError; the old file stays

    // Bits per second of a Baud value (Custom gives `custom`).
    static int BaudValue(Baud baud, int custom);
    // "/dev/ttyUSB0" stays; "ttyUSB0" is looked up in /dev; "COMn" (old settings files) is /dev/ttyS(n-1).
    static QString DevicePath(const QString& portName);

private:
    void OnReadyRead();
    void Configure();   // line settings onto fd_, read back; throws
    void CloseHandles();
    void WatchReadable();   // the notifier while a handler is bound and the port is open
    int SendAndWait(const QString& path, const uint8_t* bytes, int count);

    int fd_ = -1;
    int wakeFd_ = -1;   // eventfd that cancels a pending Write
    bool pty_ = false;
    std::mutex writeMutex_;   // Write against Close
    QSocketNotifier* notifier_ = nullptr;
    std::unique_ptr<LineControl> lines_;
    std::atomic<long long> lastRtsLowUs_ {-1};
    std::atomic<long long> lastDrainedNs_ {0};
    QPointer<QObject> rxReceiver_;
    RxCharHandler rxHandler_;
};
