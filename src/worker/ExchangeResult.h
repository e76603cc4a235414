#pragma once
// What an operation did, as values: each event as it happens (the event log renders it, see
// EventText.h), the rows of a write, and the outcome at the end. Front ends act on these, never on
// the text of a log line.
#include "hartip/SubDevices.h"

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

namespace hart {

enum class Outcome {
    Done,
    Refused,   // the device answered with a response code (Command, ResponseCode, DeviceStatus)
    NoReply,   // nothing answered (Command, Attempts)
    WrongReply,   // an answer that cannot be taken (Reason)
    PortFailure,   // the line could not be opened, written or closed (Reason)
    FileFailure,   // a file the operation needs could not be used (Path, Reason)
    Cancelled,   // stopped by the user
    NotSupported,   // not offered for this device
    InvalidInput,   // a value given to the operation is not one (Reason)
    Error,   // anything else that stopped the operation (Reason)
};

// Everything an operation reports, one value each; EventText renders them as the event log's lines.
enum class EventType {
    // discovery
    DeviceFound,
    DeviceNotFound,
    CatalogueProblem,   // Detail: the catalogue's path, Reason: the loader's line
    CatalogueNote,   // Reason: what the loader chose instead (another catalogue)
    ForeignDevice,   // another manufacturer's device or type: the universal commands only
    DevicesListed,   // the scan's end, Parameter: how many devices answered
    SubDevicesListed,   // the device found is an I/O system; Parameter: how many devices it has behind it
    // any exchange
    Refused,   // Command, ResponseCode
    ShortReply,   // Command: the reply ended before the data its command carries
    NoReply,   // Command, Attempts
    SendFailed,   // Detail: port name, Reason: the system's words
    BurstSilent,
    Exception,   // Detail: what stopped the operation
    Aborted,
    BurstOff,
    PortCloseFailed,   // Detail: port name
    PortOpenFailed,   // Detail: port name, Reason: why (a line the worker opens itself)
    PortOpenReason,   // the line after PortOpenFailed: its Reason alone
    NotForThisDevice,   // Command: a family command not sent to a device of another manufacturer
    FramesDropped,   // Parameter: how many frames of the operation answered none of its requests
    AskingAgain,   // Command, ResponseCode (busy or delayed), Attempts: the ask about to go out
    DeviceBusy,   // Command, ResponseCode, Attempts: still busy or delayed after the last ask
    // The I/O system in front of the device did not pass the request on. Command: its command (77),
    // ResponseCode: its code, Parameter: the command that did not reach the device, Attempts.
    IoSystemRefused,
    // parameters
    ParametersRead,
    ParametersReadFailed,
    ParametersSilent,   // Command, Detail: the parameters of a block the device did not answer
    ParameterNotWritten,   // Parameter: catalogue code, Command, ResponseCode
    ParametersWritten,
    ParametersWriteFailed,
    // command 182
    AccessChanged,
    AccessNotChanged,   // ResponseCode
    CommandDone,
    CommandNotDone,   // ResponseCode
    // readout
    BurstStartFailed,   // Command, ResponseCode (-1: no reply)
    LoopCommandDone,   // Command: the loop's number (35, 400, 821 …)
    // calibration table
    TableBadCount,   // Command, Parameter: the count
    TableBadIndex,   // Command, Parameter: the index
    TableRead,
    TableReadFailed,
    TableWritten,
    TableWriteFailed,
    MinimaSaved,
    // universal page
    UniversalUnread,   // Command, ResponseCode: a command of the read the device did not answer with data
    UniversalRead,
    UniversalReadFailed,
    UniversalWritten,   // Command: the device took the change
    UniversalNotWritten,   // Command, ResponseCode
    UniversalNotSupported,   // Command: the device's revision has no place for the change
    UniversalWriteDone,
    UniversalWriteFailed,
};

struct ExchangeEvent {
    EventType Type = EventType::Exception;
    int Command = -1;
    int ResponseCode = 0;
    int Parameter = -1;
    int Attempts = 0;
    QString Detail;
    QString Reason;
};

// A device that answered command 0 during a scan of the loop.
struct FoundDevice {
    int PollingAddress = 0;
    int ResponseCode = 0;   // of its command-0 reply; the other fields are known only for 0
    uint16_t Manufacturer = 0;
    uint16_t DeviceType = 0;
    std::array<uint8_t, 5> Address {};   // its long address
    QString Tag;   // command 13; empty when it did not give it
    // A device behind the I/O system at PollingAddress (its command-84 summary, index 1 on),
    // reached through command 77; the fields above are then the sub-device's.
    std::optional<hart::ip::SubDevice> Behind;
    std::array<uint8_t, 5> IoSystem {};   // with Behind: the I/O system's long address
};

// One row of a write: what was sent and what the device said.
struct RowResult {
    int Tag = -1;
    uint8_t Code = 0;
    uint32_t SentBits = 0;
    std::optional<uint32_t> ReadBits;   // the value the reply carries back
    Outcome Result = Outcome::Done;
    int ResponseCode = 0;
};

struct OperationResult {
    int32_t Operation = 0;
    Outcome Result = Outcome::Done;   // the first failure, or Done
    int Command = -1;   // of the failure
    int ResponseCode = 0;
    int Attempts = 0;
    QString Path;
    QString Reason;
    // Status byte and response code of the last reply of the operation, when one came.
    std::optional<uint8_t> DeviceStatus;
    std::optional<uint8_t> LastResponseCode;
    QVector<RowResult> Rows;
    QVector<ExchangeEvent> Events;
    // opDeviceScan: every device that answered, in address order.
    QVector<FoundDevice> Devices;
    // opDeviceFound that asked for them: the I/O system found (index 0) and the devices behind it.
    QVector<hart::ip::SubDevice> SubDevices;
    // Why the last exchange got no reply, whether the operation said so (discovery keeps quiet
    // while it polls) or not.
    std::optional<ExchangeEvent> LastFailure;

    bool Ok() const { return Result == Outcome::Done; }
    bool Has(EventType type) const
    {
        for (const ExchangeEvent& e : Events)
            if (e.Type == type)
                return true;
        return false;
    }
};

// The device answered `command` with response code `code`.
inline ExchangeEvent Refusal(int command, int code)
{
    ExchangeEvent event;
    event.Type = EventType::Refused;
    event.Command = command;
    event.ResponseCode = code;
    return event;
}

// A family command (`command`) kept from a device of another manufacturer.
inline ExchangeEvent NotForThisDevice(int command)
{
    ExchangeEvent event;
    event.Type = EventType::NotForThisDevice;
    event.Command = command;
    return event;
}

// The outcome an event means for its operation; Done for events that say nothing failed.
Outcome OutcomeOf(const ExchangeEvent& event);
// Records `event` in `result`: the first failure becomes the result's outcome.
void Record(OperationResult& result, const ExchangeEvent& event);

}   // namespace hart
