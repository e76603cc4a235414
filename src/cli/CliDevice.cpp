// hartcli on the exchange core: the device session holds what the device said, a front end of
// its own observes the worker's events and results, and the operations run on FindThread exactly
// as the window starts them. The exit status comes from the result's outcome, never from a line.
#include "cli/CliDevice.h"

#include "catalogue/IniFile.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/ModemLineSettings.h"
#include "link/PortOpenError.h"
#include "hartip/HartIpTransport.h"
#include "hartip/SubDeviceLine.h"
#include "hartip/SubDeviceScan.h"
#include "hartip/SubDevices.h"
#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "session/DeviceFamily.h"
#include "session/DeviceSession.h"
#include "session/ReplyDecoders.h"
#include "session/SummaryRows.h"
#include "worker/EventText.h"
#include "worker/FindThread.h"
#include "worker/ResponseCodes.h"
#include "worker/Timing.h"

#include <QCoreApplication>
#include <QSet>
#include <algorithm>
#include <array>
#include <atomic>

namespace hart::cli {

int ExitFor(hart::Outcome outcome)
{
    switch (outcome) {
    case hart::Outcome::Done: return ExitOk;
    case hart::Outcome::Refused:
    case hart::Outcome::WrongReply:
    case hart::Outcome::Error: return ExitRefused;
    case hart::Outcome::NoReply: return ExitNoDevice;
    case hart::Outcome::PortFailure: return ExitPort;
    case hart::Outcome::FileFailure: return ExitFile;
    case hart::Outcome::Cancelled: return ExitInterrupted;
    case hart::Outcome::NotSupported:
    case hart::Outcome::InvalidInput: return ExitUsage;
    }
    return ExitRefused;
}

namespace {

std::atomic<FindThread*> CurrentWorker {nullptr};
std::atomic<bool> InterruptFlag {false};

int DecimalOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

// hartcli's front end of the session: the log lines, the rows a write has done, the result.
class CliView : public SessionFrontEnd {
public:
    CliDevice::LogSink Log;
    QList<QPair<int, QString>> Lines;   // of the running exchange
    // Every event with its line's kind, as it happens.
    std::function<void(const hart::ExchangeEvent&, int kind, const QString& line)> OnEvent;
    DeviceSession Model;
    QSet<int> DoneRows;
    // "Found" is progress, never the result: it goes with the other progress lines, not to the data.
    bool QuietFound = true;

    DeviceSession& Session() override { return Model; }
    void AddLogLine(int kind, const QString& text) override
    {
        Lines.append({kind, text});
        if (Log)
            Log(kind, text);
    }
    void OperationEvent(const hart::ExchangeEvent& event, int kind, const QString& line) override
    {
        if (QuietFound && event.Type == hart::EventType::DeviceFound)
            kind = rkInfo;
        // The window's pointer to its frame monitor; hartcli has its own monitor verb.
        if (event.Type == hart::EventType::FramesDropped)
            return;
        AddLogLine(kind, line);
        if (OnEvent)
            OnEvent(event, kind, line);
    }
    void RowDone(const hart::RowResult& row) override { DoneRows.insert(row.Tag); }
};

// The summary rows of an identity, as the window shows them.
Identity RowsOf(const DeviceIdentity& identity)
{
    Identity rows;
    for (const auto& [row, text] : IdentityRowTexts(identity))
        if (row >= 0 && row < 14)
            rows.Rows[row] = text;
    if (identity.Tag) {
        const auto& date = identity.Tag->Date;   // day, month, year - 1900
        rows.Date = QDate(1900 + date[2], date[1], date[0]);
    }
    return rows;
}

// A worker whose operation is given as a function; without one it runs the window's operations.
class CliWorker : public FindThread {
public:
    using FindThread::FindThread;
    std::function<void(CliWorker&)> Body;

protected:
    void RunOperation(int32_t code) override
    {
        if (Body)
            Body(*this);
        else
            FindThread::RunOperation(code);
    }
};

}   // namespace

int Identity::DeviceType() const
{
    return DecimalOr(Rows[1], -1);
}
int Identity::SoftwareRevision() const
{
    return DecimalOr(Rows[4], -1);
}

struct CliDevice::Impl {
    TComPort Port;
    // A HART-IP server named in place of the serial port (hart-ip://, hart-ip+tcp://).
    std::unique_ptr<HartIpTransport> Net;
    QString AddressError;   // the port names a HART-IP server, but not one that can be reached
    // A sub-device behind an I/O system chosen (--sub-device): its index, and once the I/O system
    // has named its card and channel, the line that reaches it through command 77.
    int SubIndex = -1;
    std::unique_ptr<SubDeviceLine> Sub;
    bool SettingUpSub = false;
    CliView View;
    Identity Rows;   // the session's identity as texts, for the verbs
    hart::timing::LineLimits Limits;
    int ScanReplyWaitMs = -1;

    LineTransport& Line()
    {
        if (Sub && !SettingUpSub)
            return *Sub;
        return Carrier();
    }

    // The line the I/O system is on.
    LineTransport& Carrier()
    {
        if (Net)
            return *Net;
        return Port;
    }

    void OpenLine()
    {
        if (!AddressError.isEmpty())
            throw std::runtime_error(AddressError.toStdString());
        if (Net)
            Net->Open();
        else
            Port.Open();
    }

    // Before the first exchange with a chosen sub-device: where the I/O system has it.
    Outcome RouteToSubDevice()
    {
        SettingUpSub = true;
        SubDeviceLine::Route route;
        bool routed = false;
        Outcome outcome = Run(opDeviceFound, [&](CliWorker& w) {
            if (const auto found = hart::ip::RouteTo(w, SubIndex)) {
                route = *found;
                routed = true;
            }
        });
        SettingUpSub = false;
        if (routed)
            Sub = std::make_unique<SubDeviceLine>(Carrier(), route);
        else if (outcome.ok())
            outcome.Exit = ExitNoDevice;
        return outcome;
    }

    // Runs one operation as the progress dialog or the readout start runs it, and says how it ended.
    Outcome Run(int32_t operation, std::function<void(CliWorker&)> body = {},
        const std::function<void(CliWorker&)>& setup = {}, CliWorker** running = nullptr,
        const std::function<void(CliWorker&)>& finished = {})
    {
        View.Lines.clear();
        View.DoneRows.clear();
        if (InterruptFlag) {
            View.AddLogLine(rkAborted, QCoreApplication::translate("hartcli", "Операция прервана."));
            Outcome outcome {ExitInterrupted, {}, {}};
            outcome.Result.Result = hart::Outcome::Cancelled;
            return outcome;
        }
        if (SubIndex >= 0 && !Sub && !SettingUpSub) {
            const Outcome routed = RouteToSubDevice();
            if (!Sub)
                return routed;
            View.Lines.clear();
            View.DoneRows.clear();
        }
        CliWorker worker(&Line(), &View);
        worker.Body = std::move(body);
        worker.Limits = Limits;
        worker.SetOperation(operation);
        if (setup)
            setup(worker);
        if (!Line().Connected()) {
            try {
                OpenLine();
            } catch (const std::exception& failure) {
                const QString line = QCoreApplication::translate("hartcli", "Невозможно открыть порт ") + Port.Port
                    + QStringLiteral(".");
                const QString reason = hart::ip::IsHartIpPort(Port.Port) ? QString::fromStdString(failure.what())
                                                                         : PortOpenReason(Port.Port, failure);
                View.AddLogLine(rkError, reason.isEmpty() ? line : line + QLatin1Char(' ') + reason);
                Outcome outcome {ExitPort, {line, reason}, {}};
                outcome.Result.Result = hart::Outcome::PortFailure;
                outcome.Result.Reason = reason;
                return outcome;
            }
        }
        if (running)
            *running = &worker;
        CurrentWorker = &worker;
        worker.start();
        worker.WaitDispatching();
        CurrentWorker = nullptr;
        if (running)
            *running = nullptr;
        if (finished)
            finished(worker);
        Outcome outcome;
        outcome.Result = worker.Result();
        // Discovery keeps quiet while it polls: a line that could not be written is still the
        // reason it found nothing, not an empty line.
        const std::optional<hart::ExchangeEvent>& last = outcome.Result.LastFailure;
        if (outcome.Result.Result == hart::Outcome::NoReply && last && last->Type == hart::EventType::SendFailed
            && !outcome.Result.Has(hart::EventType::SendFailed)) {
            View.AddLogLine(rkError, EventLine(*last).Text);
            hart::Record(outcome.Result, *last);
            outcome.Result.Result = hart::Outcome::PortFailure;
            outcome.Result.Reason = last->Reason;
        }
        outcome.Exit = ExitFor(outcome.Result.Result);
        for (const auto& [kind, text] : View.Lines)
            if (kind == rkError)
                outcome.Errors << text;
        if (outcome.Exit == ExitOk && InterruptFlag)
            outcome.Exit = ExitInterrupted;
        return outcome;
    }
};

CliDevice::CliDevice(const QString& portPath, LogSink log)
    : d(std::make_unique<Impl>())
{
    const IniFile settings(SettingsFilePath());
    d->Port.LoadSettings(settings);
    LoadModemLines(settings, d->Port);
    d->Port.Port = portPath;
    if (hart::ip::IsHartIpPort(portPath)) {
        QString error;
        if (const auto address = hart::ip::ParseAddress(portPath, &error))
            d->Net = std::make_unique<HartIpTransport>(*address);
        else
            d->AddressError = QCoreApplication::translate("hartcli", "Неверный адрес HART-IP: %1.").arg(error);
    }
    d->View.Log = std::move(log);
}

CliDevice::~CliDevice()
{
    try {
        d->Line().Close();
    } catch (const std::exception&) {
    }
}

QString CliDevice::PortPath() const
{
    return d->Port.Port;
}

void CliDevice::SetLimits(int replyWaitMs, int attempts, int scanReplyWaitMs)
{
    d->Limits.ReplyWaitMs = replyWaitMs;
    d->Limits.Attempts = attempts;
    d->ScanReplyWaitMs = scanReplyWaitMs;
    if (d->Net)
        d->Net->SetLimits(replyWaitMs, attempts);
}

Outcome CliDevice::Locate(
    int address, bool fullIdentity, const std::function<void(int)>& progress, const QByteArray& longAddress)
{
    const bool byLongAddress = longAddress.size() == 5;
    const int first = address < 0 || byLongAddress ? 0 : address;
    const int last = address < 0 && !byLongAddress ? 15 : first;
    Outcome outcome = d->Run(opDeviceFound, [&](CliWorker& w) {
        int16_t result = -1;
        for (int a = first; a <= last && result == -1; ++a) {
            if (progress && !byLongAddress)
                w.Synchronize([&] { progress(a); });
            if (byLongAddress) {
                std::array<uint8_t, 5> bytes {};
                std::copy_n(longAddress.begin(), std::min<qsizetype>(longAddress.size(), bytes.size()), bytes.begin());
                w.SetAddress(bytes);
                w.BuildLong(0);
            } else {
                w.BuildShort(uint8_t(a), 0);
            }
            result = w.TransactForShow();
            // A device busy to the last ask is there all the same: the search ends at it; a line
            // that cannot be written, or an I/O system that will not pass the request on, ends it too.
            if (result == -1
                && (w.LastFailure().Type == hart::EventType::DeviceBusy
                    || w.LastFailure().Type == hart::EventType::SendFailed
                    || w.LastFailure().Type == hart::EventType::IoSystemRefused)) {
                w.NoteLastFailure();
                return;
            }
        }
        if (result == -1) {
            w.Note(hart::EventType::DeviceNotFound);
            return;
        }
        if (result > 0) {
            w.Note(w.RefusalOfReply(result));
            return;
        }
        w.Synchronize([&] { w.ShowReply(); });
        if (fullIdentity) {
            for (uint8_t command : {uint8_t(7), uint8_t(12), uint8_t(13)}) {
                w.BuildLong(command);
                const int16_t r = w.TransactForShow();
                if (r == -1) {
                    w.NoteLastFailure();
                    return;
                }
                if (r > 0) {
                    w.Note(w.RefusalOfReply(r));
                    return;
                }
                w.Synchronize([&] { w.ShowReply(); });
            }
        }
        w.Note(hart::EventType::DeviceFound);
        w.Synchronize([&] { w.SelectDeviceCatalogue(); });
    });
    return outcome;
}

void CliDevice::UseSubDevice(int index)
{
    d->SubIndex = index;
    d->Sub.reset();
}

Outcome CliDevice::ScanSubDevices(QVector<hart::ip::SubDevice>& rows)
{
    return d->Run(opDeviceFound, [&](CliWorker& w) {
        if (hart::ip::ListSubDevices(w, rows) && rows.size() <= 1)
            w.Note(hart::EventType::DeviceNotFound);
    });
}

Outcome CliDevice::Discover()
{
    return d->Run(opDeviceFound);
}

Outcome CliDevice::Scan(int from, int to, QVector<ScanRow>& rows, const std::function<void(int)>& progress,
    const std::function<bool(const ScanRow&)>& enough)
{
    namespace decode = hart::decode;
    return d->Run(opDeviceFound, [&](CliWorker& w) {
        for (int a = from; a <= to; ++a) {
            if (progress)
                w.Synchronize([&] { progress(a); });
            w.BuildShort(uint8_t(a), 0);
            // A silent address costs the scan's own wait; the devices found get the line's.
            if (d->ScanReplyWaitMs > 0)
                w.Limits.ReplyWaitMs = d->ScanReplyWaitMs;
            int16_t result = w.TransactForShow();
            w.Limits = d->Limits;
            // Listed with its code: a device busy to the last ask is on the line.
            if (result == -1 && w.LastFailure().Type == hart::EventType::DeviceBusy)
                result = int16_t(w.LastFailure().ResponseCode);
            // The line itself has gone, or the I/O system in front refuses: no further address can answer.
            if (result == -1
                && (w.LastFailure().Type == hart::EventType::SendFailed
                    || w.LastFailure().Type == hart::EventType::IoSystemRefused)) {
                w.NoteLastFailure();
                return;
            }
            if (result == -1)
                continue;
            ScanRow row;
            row.PollingAddress = a;
            row.ResponseCode = result;
            row.DeviceStatus = int(w.StatusWord >> 8) & 0xFF;
            // Each device's own identity, decoded from its replies; the session keeps the one device.
            DeviceIdentity identity;
            const clReceive& reply = w.ReplySnapshot();
            if (result == 0) {
                if (const auto ids = decode::DecodeIdentity(reply.Data(), int(reply.DataLength()))) {
                    identity.Found = true;
                    identity.Ids = *ids;
                    w.SetAddress(ids->Address);
                }
                identity.Polling = decode::PollingAddress {uint8_t(a), 0};
                // A device whose message or tag did not come is listed as incomplete, never as a
                // device with an empty tag.
                const auto ask = [&](uint8_t command) {
                    w.BuildLong(command);
                    const int16_t r = w.TransactForShow();
                    if (r != 0 && !row.Incomplete)
                        row.Incomplete = r > 0 ? hart::Refusal(command, r) : w.LastFailure();
                    return r == 0;
                };
                if (!identity.Found) {
                    hart::ExchangeEvent cut;
                    cut.Type = hart::EventType::NoReply;
                    cut.Command = 0;
                    row.Incomplete = cut;
                } else {
                    if (ask(12))
                        identity.Message
                            = decode::DecodeMessage(w.ReplySnapshot().Data(), int(w.ReplySnapshot().DataLength()));
                    if (ask(13))
                        identity.Tag = decode::DecodeTagDescriptorDate(
                            w.ReplySnapshot().Data(), int(w.ReplySnapshot().DataLength()));
                }
            }
            row.Id = RowsOf(identity);
            row.Id.Rows[9] = QString::number(a);
            rows.append(row);
            if (row.Incomplete && row.Incomplete->Type == hart::EventType::SendFailed) {
                w.Note(*row.Incomplete);
                return;
            }
            if (enough && enough(rows.last()))
                return;
        }
        if (rows.isEmpty())
            w.Note(hart::EventType::DeviceNotFound);
    });
}

Outcome CliDevice::Read(const QVector<uint8_t>& codes)
{
    if (codes.isEmpty())
        return d->Run(opDownload);
    return d->Run(opDownload, [&](CliWorker& w) {
        bool failed = false;
        for (int i = 0; i < codes.size(); i += 4) {
            uint8_t block[4] = {EmptyUnitCode, EmptyUnitCode, EmptyUnitCode, EmptyUnitCode};
            for (int k = 0; k < 4 && i + k < codes.size(); ++k)
                block[k] = codes[i + k];
            w.BuildLong(33, block, 4);
            const int16_t r = w.TransactForShow();
            failed = failed || r != 0;
            if (r == 0)
                w.Synchronize([&] { w.ShowReply(); });
            else if (r != -1)
                w.Note(w.RefusalOfReply(r));
            else
                break;
        }
        w.Note(failed ? hart::EventType::ParametersReadFailed : hart::EventType::ParametersRead);
    });
}

Outcome CliDevice::Write(const QVector<Assignment>& values, QVector<Assignment>* notWritten)
{
    // The values convert as the page converts them; one that does not ends the write there.
    QVector<WriteItem> plan;
    const clProperties& catalogue = Catalogue();
    for (int i = 0; i < values.size(); ++i) {
        const Assignment& value = values[i];
        WriteItem item;
        item.Tag = i;
        item.Code = value.Code;
        if (Value(value.Code).Group != 1) {
            item.What = WriteItem::Action::Release;
        } else {
            try {
                item.Value = catalogue.ParseValue(value.Code, value.Text);
                item.UnitCode = catalogue.FindUnitCode(value.Code);
            } catch (const ConversionError& e) {
                item.Invalid = QString::fromLocal8Bit(e.what());
            }
        }
        plan.append(item);
    }
    QVector<int> done;
    const Outcome outcome = WritePlan(plan, &done);
    if (notWritten) {
        notWritten->clear();
        // A row the device took is done; the others keep the user's text.
        for (int i = 0; i < values.size(); ++i)
            if (!done.contains(i))
                notWritten->append(values[i]);
    }
    return outcome;
}

Outcome CliDevice::WritePlan(const QVector<WriteItem>& plan, QVector<int>* done)
{
    const Outcome outcome = d->Run(opUpload, {}, [&](CliWorker& w) { w.SetWritePlan(plan); });
    if (done)
        *done = d->View.DoneRows.values();
    return outcome;
}

Outcome CliDevice::Monitor(const QVector<uint8_t>& slotCodes, bool burst, int maxFailures,
    const std::function<bool(const QVector<ParameterValue>&)>& onRead)
{
    VariableSlotsT& variables = d->View.Model.Slots();
    const clProperties& catalogue = d->View.Model.Catalogue();
    if (!slotCodes.isEmpty()) {
        for (int k = 0; k < 4; ++k) {
            variables.Entry[k] = -1;
            if (k >= slotCodes.size())
                continue;
            for (int i = 0; i < catalogue.Count(); ++i)
                if (catalogue.Item(i).Code == slotCodes[k]) {
                    variables.Entry[k] = i;
                    break;
                }
        }
    }
    QVector<uint8_t> shown;
    for (int k = 0; k < 4; ++k)
        if (variables.Entry[k] >= 0 && variables.Entry[k] < catalogue.Count())
            shown.append(catalogue.Item(variables.Entry[k]).Code);

    CliWorker* running = nullptr;
    bool stopped = false;
    // A read cycle has ended when the session says so, on the window thread.
    const QMetaObject::Connection reads = QObject::connect(&d->View.Model, &DeviceSession::ReadoutUpdated, [&] {
        if (!stopped && !onRead(Values(shown)) && running) {
            stopped = true;
            running->Abort();
        }
    });
    bool failing = false;
    Outcome outcome = d->Run(
        opRunStop, {},
        [&](CliWorker& w) {
            w.QueueCommand(33);
            w.BurstFlag = burst;
            w.MaxReadFailures = maxFailures;
        },
        &running, [&](CliWorker& w) { failing = w.ReadFailuresInRow > 0; });
    QObject::disconnect(reads);
    const bool burstRefused = outcome.Result.Has(hart::EventType::BurstStartFailed);
    // Stopped by the user or by the count: the loop ended as the window's Stop ends it. Ctrl+C
    // while the device has stopped answering is an interrupt, not a good end.
    if ((stopped || (InterruptFlag && !failing)) && !burstRefused && outcome.Exit != ExitPort
        && outcome.Exit != ExitNoDevice)
        outcome.Exit = ExitOk;
    return outcome;
}

Outcome CliDevice::LoopCommand(::LoopCommand command, QString* successText)
{
    if (command.Number == 35)
        command.UnitCode = Catalogue().FindUnitCode(141);
    else if (command.Number == 821 || command.Number == 822)
        command.UnitCode = Catalogue().FindUnitCode(command.Number == 821 ? 140 : 141);
    CliWorker* running = nullptr;
    bool answered = false;
    // The loop ends after the first answer that says how it went.
    d->View.OnEvent = [&](const hart::ExchangeEvent&, int kind, const QString& line) {
        if (answered || (kind != rkSuccess && kind != rkError))
            return;
        answered = true;
        if (kind == rkSuccess && successText)
            *successText = line;
        if (running)
            running->Abort();
    };
    Outcome outcome = d->Run(
        opRunStop, {}, [&](CliWorker& w) { w.QueueCommand(command); }, &running);
    d->View.OnEvent = nullptr;
    // The loop's own stop after the answer is no interrupt: the command's result is the outcome.
    if (outcome.Exit == ExitInterrupted && answered) {
        outcome.Exit = ExitOk;
        if (outcome.Result.Result == hart::Outcome::Cancelled && !InterruptFlag)
            outcome.Result.Result = hart::Outcome::Done;
    }
    return outcome;
}

Outcome CliDevice::Command182(uint8_t subCommand, float number, bool accessChange)
{
    return d->Run(accessChange ? opModeChange : opCommand, {}, [&](CliWorker& w) {
        w.SetCommand182({subCommand, number});
    });
}

Outcome CliDevice::UniversalRead()
{
    return d->Run(opUniversalRead);
}

Outcome CliDevice::UniversalWrite(const hart::UniversalPlan& plan)
{
    return d->Run(opUniversalWrite, {}, [&](CliWorker& w) { w.SetUniversalPlan(plan); });
}

Outcome CliDevice::ReadTable(QVector<TCalPoint>& points)
{
    CalTableState& table = d->View.Model.CalTable();
    table.CalReadCount = 0;
    const Outcome outcome = d->Run(opReadCalTable);
    points.clear();
    if (outcome.ok())
        for (int i = 0; i < table.CalReadCount && i < MaxCalPoints; ++i)
            points.append(table.CalTableRead[i]);
    return outcome;
}

Outcome CliDevice::WriteTable(const QVector<TCalPoint>& points)
{
    CalTableState& table = d->View.Model.CalTable();
    table.CalWriteCount = int32_t(std::min<qsizetype>(points.size(), MaxCalPoints));
    for (int i = 0; i < table.CalWriteCount; ++i)
        table.CalTableWrite[i] = points[i];
    return d->Run(opWriteCalTable);
}

void CliDevice::OnStatus(std::function<void(uint8_t, uint8_t)> handler)
{
    DeviceSession& session = d->View.Model;
    QObject::connect(&session, &DeviceSession::StatusReceived, [&session, handler = std::move(handler)] {
        handler(session.DeviceStatus().value_or(0), session.ResponseCode().value_or(0));
    });
}

std::optional<uint8_t> CliDevice::DeviceStatus() const
{
    return d->View.Model.DeviceStatus();
}

std::optional<uint8_t> CliDevice::ResponseCode() const
{
    return d->View.Model.ResponseCode();
}

const Identity& CliDevice::Summary() const
{
    d->Rows = RowsOf(d->View.Model.Identity());
    return d->Rows;
}
const clProperties& CliDevice::Catalogue() const
{
    return d->View.Model.Catalogue();
}
bool CliDevice::IsOurFamily() const
{
    const DeviceIdentity& identity = d->View.Model.Identity();
    return !identity.Found || ::IsOurFamily(identity.Ids);
}

bool CliDevice::IsOurGauge() const
{
    const DeviceIdentity& identity = d->View.Model.Identity();
    return identity.Found && ::IsOurGauge(identity.Ids);
}

DeviceSession& CliDevice::Session()
{
    return d->View.Model;
}
QString CliDevice::CataloguePath() const
{
    return Catalogue().LoadedPath();
}

bool CliDevice::HasCode(uint8_t code) const
{
    const clProperties& catalogue = Catalogue();
    for (int i = 0; i < catalogue.Count(); ++i)
        if (catalogue.Item(i).Code == code)
            return true;
    return false;
}

ParameterValue CliDevice::Value(uint8_t code) const
{
    const clProperties& catalogue = Catalogue();
    ParameterValue value;
    value.Code = code;
    value.Text = catalogue.ValueTextFor(code);
    value.Unit = catalogue.UnitTextFor(code);
    if (const uint8_t unit = catalogue.FindUnitCode(code); unit != EmptyUnitCode)
        value.UnitCode = unit;
    for (int i = 0; i < catalogue.Count(); ++i) {
        const ::Properties& entry = catalogue.Item(i);
        if (entry.Code != code)
            continue;
        value.Name = ShownName(entry);
        value.Designation = entry.Designation;
        value.Raw = entry.Value;
        value.Valid = entry.Valid;
        value.Group = entry.Group;
        break;
    }
    return value;
}

QVector<ParameterValue> CliDevice::Values(const QVector<uint8_t>& codes) const
{
    QVector<ParameterValue> values;
    for (uint8_t code : codes)
        values.append(Value(code));
    return values;
}

void CliDevice::ClearInterrupt()
{
    InterruptFlag = false;
}

void CliDevice::InterruptCurrent()
{
    InterruptFlag = true;
    if (FindThread* worker = CurrentWorker.load())
        worker->Abort();
}

bool CliDevice::Interrupted()
{
    return InterruptFlag;
}

}   // namespace hart::cli
