#pragma once
// The one place where hartcli meets the exchange core: it owns the port, the catalogue and the
// table state, runs the worker's operations and hands the verbs plain values. Everything the
// verbs know of the device comes through this class.
#include "caltable/TCalPoint.h"
#include "hartip/SubDevices.h"
#include "worker/ExchangeResult.h"
#include "worker/Operation.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class clProperties;
class DeviceSession;
namespace hart {
struct UniversalPlan;
}
class TComPort;

namespace hart::cli {

// The fourteen rows of the device summary, as the window shows them.
struct Identity {
    QString Rows[14];
    // The date of command 13 as its bytes give it; null before the reply, invalid when the bytes are no date.
    std::optional<QDate> Date;
    int DeviceType() const;
    int SoftwareRevision() const;
};

// One device that answered command 0 during a scan.
struct ScanRow {
    int PollingAddress = 0;
    Identity Id;
    int ResponseCode = 0;   // nonzero: the device answered command 0 with an error
    int DeviceStatus = -1;   // the status byte of its command-0 reply
    // Why its identity is incomplete (command 12 or 13 unanswered or refused); nullopt when whole.
    std::optional<hart::ExchangeEvent> Incomplete;
};

// One catalogue entry with the value last read.
struct ParameterValue {
    uint8_t Code = 0;
    QString Name;
    QString Designation;
    QString Text;   // as the parameter page shows it
    QString Unit;
    int UnitCode = -1;   // the unit's code as the device sends it; -1: the value has no unit
    float Raw = 0.0f;
    bool Valid = false;
    int Group = 0;
};

// One value to write, with the text as the user typed it.
struct Assignment {
    uint8_t Code = 0;
    QString Text;   // as the parameter page takes it
    QString Typed;   // as the user typed it, when it differs (a decimal point under a comma locale)
    QString Shown() const { return Typed.isEmpty() ? Text : Typed; }
};

// How an exchange ended: the operation's result, its exit status, and the lines that said why.
struct Outcome {
    int Exit = 0;
    QStringList Errors;
    hart::OperationResult Result;
    bool ok() const { return Exit == 0; }
};

// The exit status of an operation's outcome: one table for every verb.
int ExitFor(hart::Outcome outcome);

class CliDevice {
public:
    // Every log line of the worker: kind as the event log colours it (0 aborted, 1 error, 2 info, 3 success).
    using LogSink = std::function<void(int kind, const QString& text)>;

    CliDevice(const QString& portPath, LogSink log);
    ~CliDevice();
    CliDevice(const CliDevice&) = delete;
    CliDevice& operator=(const CliDevice&) = delete;

    QString PortPath() const;
    // The reply wait of one attempt and the attempts per request for every exchange of this
    // device (-1: the worker's defaults), and the reply wait of an address during a scan.
    void SetLimits(int replyWaitMs, int attempts, int scanReplyWaitMs);

    // Every later exchange goes to sub-device `index` of the I/O system at polling address 0,
    // through command 77; the I/O system is asked for its card and channel first.
    void UseSubDevice(int index);
    // The I/O system at polling address 0 and the devices behind it (commands 74 and 84); the first
    // row is the I/O system itself.
    Outcome ScanSubDevices(QVector<hart::ip::SubDevice>& rows);

    // Polls `address` (or 0..15 when negative; 0..63 are addresses) with command 0 and loads the device's catalogue;
    // with `fullIdentity` also commands 7, 12 and 13. `progress` is called before each address.
    // With a `longAddress` (five bytes) command 0 goes to that device by its long address instead.
    Outcome Locate(int address, bool fullIdentity, const std::function<void(int address)>& progress = {},
        const QByteArray& longAddress = {});
    // Discovery exactly as the window runs it: polling, identity, catalogue and the parameter read.
    Outcome Discover();
    // Every device at `from`..`to`: command 0, then 12 and 13. `progress` is called before each address.
    // `enough` ends the scan after the first row it takes.
    Outcome Scan(int from, int to, QVector<ScanRow>& rows, const std::function<void(int address)>& progress,
        const std::function<bool(const ScanRow&)>& enough = {});

    // Command 33 in blocks of four for `codes` (the whole catalogue when empty).
    Outcome Read(const QVector<uint8_t>& codes);
    // The write of the parameter page: 79 for each value, 71 for the lock. `notWritten` gets the
    // values the device did not take, with the texts as typed.
    Outcome Write(const QVector<Assignment>& values, QVector<Assignment>* notWritten);
    // A plan of values as they travel (each with its bits and unit code), written in its order.
    // `done` gets the tags of the rows the device took; the result's rows carry the bits sent and
    // the bits the replies carried back.
    Outcome WritePlan(const QVector<WriteItem>& plan, QVector<int>* done = nullptr);
    // The readout loop. `slotCodes` picks the variables (the window's default when empty);
    // `onRead` gets the slots' values after each read and returns false to stop the loop.
    // `maxFailures` failed reads in a row end it with "no answer".
    Outcome Monitor(const QVector<uint8_t>& slotCodes, bool burst, int maxFailures,
        const std::function<bool(const QVector<ParameterValue>&)>& onRead);
    // One command of the calibration page, sent from a readout loop that ends after its answer.
    // The unit the command sends is the catalogue's.
    Outcome LoopCommand(::LoopCommand command, QString* successText);
    // Command 182 with a sub-command and a number.
    Outcome Command182(uint8_t subCommand, float number, bool accessChange);
    // The universal page's read (any device); the values are in Session().Universal().
    Outcome UniversalRead();
    // One confirmed change of the universal page, universal and common-practice commands only.
    Outcome UniversalWrite(const hart::UniversalPlan& plan);
    Outcome ReadTable(QVector<TCalPoint>& points);
    Outcome WriteTable(const QVector<TCalPoint>& points);

    const Identity& Summary() const;
    // The device found is one of the family (manufacturer and type), or none has answered yet;
    // the family's verbs refuse another device.
    bool IsOurFamily() const;
    // The family's level gauge: the device with a calibration table and without a zero.
    bool IsOurGauge() const;
    // The catalogue chosen for the device (param.ini before a device has answered).
    const clProperties& Catalogue() const;
    // What the exchanges have decoded so far: identity, catalogue values, table (for snapshots).
    DeviceSession& Session();
    QString CataloguePath() const;
    QVector<ParameterValue> Values(const QVector<uint8_t>& codes) const;
    ParameterValue Value(uint8_t code) const;
    bool HasCode(uint8_t code) const;

    // Called with the status byte and response code of each reply, as it comes.
    void OnStatus(std::function<void(uint8_t status, uint8_t responseCode)> handler);
    // Status byte and response code of the last reply the device sent, when one came.
    std::optional<uint8_t> DeviceStatus() const;
    std::optional<uint8_t> ResponseCode() const;

    // Asks the running exchange to stop (Ctrl+C); a loop ends as the window's Stop ends it.
    static void InterruptCurrent();
    static bool Interrupted();
    // Takes back an interrupt that has been dealt with, so that the exchange that undoes what the
    // interrupted one left (a fixed loop current) still runs.
    static void ClearInterrupt();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

// Exit statuses of every verb.
enum Exit : int {
    ExitOk = 0,
    ExitRefused = 1,   // the device answered with an error
    ExitUsage = 2,
    ExitNoDevice = 3,
    ExitPort = 4,
    ExitFile = 5,
    ExitStatus = 6,   // --fail-on-status: the device reports a malfunction, a fixed current or a changed configuration
    ExitInterrupted = 130,
};

}   // namespace hart::cli
