#pragma once
// Why a serial port cannot carry HART, in Russian lines with the fix: missing, no permission,
// held by another process, ModemManager without an ignore rule, odd parity not kept, a slow
// FTDI latency timer. Everything is read under a root folder, so a test can build the system.
#include <QList>
#include <QString>
#include <sys/types.h>

struct PortSettings;

struct PortFinding {
    enum class Level { Good, Warning, Fatal };
    Level Severity = Level::Good;
    QString Text;
};

struct DiagnosisEnvironment {
    QString Root = QStringLiteral("/");
    uid_t Uid = 0;   // whose rights are checked
    QList<gid_t> Groups;   // that user's groups, the primary one included
    QString UserName;
    pid_t OwnPid = 0;   // this process may hold the port itself
    bool ProbeLine = true;   // open the port to test parity and exclusive use

    // The running process and the real system.
    static DiagnosisEnvironment Current();
};

struct PortDiagnosis {
    QString Port;   // as asked
    QString Device;   // the device node behind it, "/dev/ttyUSB0"
    QList<PortFinding> Findings;

    bool Usable() const;   // no fatal finding
    QString Text() const;   // one finding a line
};

PortDiagnosis DiagnosePort(
    const QString& port, const DiagnosisEnvironment& environment = DiagnosisEnvironment::Current());
// The same, with a warning for each of `settings` that the program leaves off the line, since the
// line then differs from what the settings file says.
PortDiagnosis DiagnosePort(const QString& port, const PortSettings& settings,
    const DiagnosisEnvironment& environment = DiagnosisEnvironment::Current());
