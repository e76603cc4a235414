#pragma once
// Why a serial port did not open, in the user's words: the line logged after
// "Невозможно открыть порт X.".
#include <QString>
#include <stdexcept>
#include <string>

// A port failure that came from the operating system; keeps the errno behind its message.
class PortSystemError : public std::runtime_error {
public:
    PortSystemError(const std::string& message, int error)
        : std::runtime_error(message)
        , error_(error)
    {
    }
    int Error() const { return error_; }

private:
    int error_;
};

// The errno behind a failure of TComPort::Open, 0 when it was not the operating system's.
int PortErrorNumber(const std::exception& failure);

// Russian reason for an open of `path` that failed with `error`; an error without its own wording
// (or 0) gives `fallback`, the port layer's message.
QString PortOpenReason(const QString& path, int error, const QString& fallback = QString());

// The reason line for an exception raised by TComPort::Open on `path`.
QString PortOpenReason(const QString& path, const std::exception& failure);

// The group that owns the device file ("dialout" when it cannot be told).
QString PortOwnerGroup(const QString& path);

// Other processes that hold `path` open, as "name (PID n)", found through /proc/*/fd.
QStringList PortHolders(const QString& path);
