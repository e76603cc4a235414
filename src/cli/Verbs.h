#pragma once
// The verbs of hartcli and what they share.
#include "cli/CliArguments.h"
#include "cli/CliDevice.h"
#include "cli/StatusOutput.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

namespace hart::cli {

struct VerbContext {
    CliArguments Args;
    QString PortPath;   // --port, the demo's pty, or the settings file's port
    // Standard output carries a file's data ("-" as the output file): the log's lines go to standard error.
    bool StdoutIsData = false;
    // The status of the last reply any device of the run gave.
    std::shared_ptr<DeviceStatusSeen> Seen = std::make_shared<DeviceStatusSeen>();
    QJsonObject StatusObject() const { return StatusJson(*Seen); }

    // A device on the port whose log lines go where the output format wants them.
    std::unique_ptr<CliDevice> MakeDevice() const;
    // Polls for the device (at --address 0..63, or 0..15) and loads its catalogue; prints why not.
    Outcome Locate(CliDevice& device, bool fullIdentity) const;
    // MakeDevice and Locate: null with the exit status in `status` when no device was found.
    std::unique_ptr<CliDevice> FindDevice(int* status) const;
    // FindDevice for a verb of the family's own (`verb`): another manufacturer's device is refused
    // with the reason printed and ExitUsage in `status`.
    std::unique_ptr<CliDevice> FindFamilyDevice(const QString& verb, int* status) const;
    // False, with the reason printed, when a code is not in the device's catalogue.
    bool KnownCodes(const CliDevice& device, const QVector<uint8_t>& codes) const;
    // FindDevice, then KnownCodes: null with ExitUsage in `status` when a code is unknown.
    std::unique_ptr<CliDevice> FindDeviceWithCodes(const QVector<uint8_t>& codes, int* status) const;
    // The exit status of an outcome whose lines the log has printed.
    int Finish(const Outcome& outcome) const;
    // True when the user agreed, or --yes was given; prints why not otherwise.
    bool Confirmed(const QString& question) const;
    // The exit status when Confirmed said no: Ctrl+C at the question is an interrupt, not a refusal.
    int UnconfirmedExit() const;
    bool Human() const { return Args.Format == OutputFormat::Human; }
};

struct Verb {
    const char* Name;
    const char* Synopsis;   // operands and verb options, after "hartcli NAME"
    const char* Summary;   // one line for the general help
    const char* Details;   // the rest of the verb's --help
    QStringList Options;   // verb options beyond the common ones
    bool NeedsPort;
    int (*Run)(VerbContext& context);
};

const QVector<Verb>& AllVerbs();
const Verb* FindVerb(const QString& name);
QString GeneralHelp();
QString VerbHelp(const Verb& verb);

int RunPorts(VerbContext& context);
int RunDoctor(VerbContext& context);
int RunScan(VerbContext& context);
int RunSubDeviceScan(VerbContext& context);
int RunIdentify(VerbContext& context);
int RunRead(VerbContext& context);
int RunWrite(VerbContext& context);
int RunMonitor(VerbContext& context);
int RunCommand(VerbContext& context);
int RunAccess(VerbContext& context);
int RunCalTable(VerbContext& context);
int RunSnapshot(VerbContext& context);
int RunReport(VerbContext& context);
int RunUniversal(VerbContext& context);
int RunSet(VerbContext& context);
int RunLoopTest(VerbContext& context);

// The values of a write, taken or refused, in the machine formats; nothing in the human one.
void PrintWriteResult(const VerbContext& context, const CliDevice& device, const QVector<Assignment>& values,
    const QVector<Assignment>& notWritten, const Outcome& outcome);

// How an exchange ended, for --json: "outcome" (done, refused, no_reply, port_failure …) and
// "errors", each with its command, response code and parameter as numbers and the message apart.
QJsonObject OutcomeJson(const Outcome& outcome);
QJsonArray ErrorsJson(const Outcome& outcome);
// One event as an item of "errors": outcome, command, response code, parameter, message.
QJsonObject EventJson(const hart::ExchangeEvent& event);

// The result of a verb whose data went to a file (or was sent): with --json one object of the
// outcome, `fields` and the device status; with --csv a header and one row of the same; nothing
// in the human format. `fields` hold numbers, texts and booleans only.
void PrintResult(const VerbContext& context, const Outcome& outcome, const QJsonObject& fields);

// A parameter code of the command line ("140", "0x8c"); throws UsageError.
uint8_t ParseCode(const QString& text);
QString CodeText(uint8_t code);   // "0x8c"

}   // namespace hart::cli
