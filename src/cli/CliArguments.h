#pragma once
// The command line of hartcli: a verb, its operands and the options, in any order.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace hart::cli {

// A command line that cannot be run; the message is the user's (Russian).
class UsageError : public std::runtime_error {
public:
    explicit UsageError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
    QString Text() const { return QString::fromStdString(what()); }
};

enum class OutputFormat { Human, Json, Csv };

struct CliArguments {
    QString Verb;
    QStringList Operands;
    QStringList Given;   // the options present, by their long names ("--port", "-o")

    QString Port;   // empty: the settings file's port
    QString Demo;   // "gauge" or "gas"; empty without --demo
    int Address = -1;   // polling address; -1: discovery
    // The device by what it is, found by a scan and then addressed by its long address:
    // --tag (as command 13 gives it), --long-address (ten hex digits), --serial (six hex digits).
    QString Tag;
    QString LongAddress;   // lowercase hex, as the summary shows it
    QString Serial;   // lowercase hex
    int SubDevice = -1;   // --sub-device: the I/O system's sub-device by its index; -1: none
    OutputFormat Format = OutputFormat::Human;
    bool Pretty = false;   // --json-pretty: indented JSON for people
    bool Quiet = false;   // -q: standard error carries errors only
    int TimeoutMs = -1;   // --timeout: one attempt's reply wait; -1: the worker's default
    int Retries = -1;   // --retries: attempts per request; -1: the worker's default
    int ScanTimeoutMs = -1;   // --scan-timeout: the reply wait of an address during scan
    int MaxFailures = 3;   // monitor: consecutive failed reads that end the loop
    QString Trace;
    bool Verbose = false;
    bool Help = false;
    bool Version = false;
    bool Yes = false;
    bool DryRun = false;   // --dry-run: the plan of a write, nothing written
    // scan
    int From = 0;
    int To = 15;
    // monitor
    QString Codes;
    int Count = -1;   // -1: until interrupted
    bool Burst = false;
    // caltable read, report
    QString OutputFile;
    // snapshot save, report
    QString Note;
    // snapshot diff: the text of --tolerance, checked by the verb
    QString Tolerance;
    // report
    QString AsFound;
    QString AsLeft;

    bool Has(const QString& option) const { return Given.contains(option); }
    bool HasSelector() const { return !Tag.isEmpty() || !LongAddress.isEmpty() || !Serial.isEmpty(); }
};

// Throws UsageError.
CliArguments ParseArguments(const QStringList& arguments);

// A decimal number as typed in any locale: the point always, a comma where it cannot be a group
// separator ("2,5"; not "1,500" where the locale groups with commas). False when it is not one.
bool ParseDecimal(const QString& text, double* value);

// A number of the command line in decimal or with 0x; throws UsageError naming `what`.
int ParseNumber(const QString& text, const QString& what, int low, int high);

}   // namespace hart::cli
