// hartcli on the exchange core: the device session holds what the device said, a MainView of its
// own stands where the window stands (log lines, edit texts, rows to write), and the operations
// run on FindThread exactly as the window starts them.
#include "cli/CliDevice.h"

#include "catalogue/IniFile.h"
#include "catalogue/clProperties.h"
#include "link/ModemLineSettings.h"
#include "link/PortOpenError.h"
#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "session/DeviceSession.h"
#include "session/ReplyDecoders.h"
#include "session/SummaryRows.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QCoreApplication>
#include <atomic>
#include <map>

namespace hart::cli {

namespace {

std::atomic<FindThread*> CurrentWorker {nullptr};
std::atomic<bool> InterruptFlag {false};

int DecimalOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

// The window's part for the worker: the log, the edit texts, the rows to write, and the session.
class CliView : public MainView {
public:
    CliDevice::LogSink Log;
    QList<QPair<int, QString>> Lines;   // of the running exchange
    std::function<void(int, const QString&)> OnLine;
    std::map<int, QString> Fields;
    DeviceSession Model;
    QVector<ParamRow> Rows;
    ::Command182 Pending182;

    void AddLogLine(int kind, const QString& text) override
    {
        Lines.append({kind, text});
        if (Log)
            Log(kind, text);
        if (OnLine)
            OnLine(kind, text);
    }
    void SetStatusRow(int, bool) override { }
    void SetFieldText(Field field, const QString& text) override { Fields[int(field)] = text; }
    QString FieldText(Field field) const override
    {
        const auto it = Fields.find(int(field));
        return it == Fields.end() ? QStringLiteral("-") : it->second;
    }
    void SetBurstBit(int, bool) override { }
    DeviceSession& Session() override { return Model; }
    void SelectDeviceVariant(int, int) override { }
    void RefreshParamPage() override { }
    void ComboBoxChange() override { }
    int ParamRowCount() const override { return Rows.size(); }
    ParamRow ParamRowAt(int row) const override { return Rows.value(row); }
    void SetParamRowChecked(int row, bool checked) override
    {
        if (row >= 0 && row < Rows.size())
            Rows[row].Checked = checked;
    }
    void SetCalGridRowCount(int) override { }
    void SetCalGridCell(int, int, const QString&) override { }
    void SetCalGridCurrentRow(int) override { }
    void LoopStopped() override { }
    ::Command182 PendingCommand182() const override { return Pending182; }
};

// Whether `text` is the log line `line` as the worker writes it: what `line` holds from its first
// placeholder on (a port name, the system's reason) varies.
bool IsWorkerLine(const QString& text, const QString& line)
{
    const int variable = line.indexOf(QLatin1String("%1"));
    return text.startsWith(variable < 0 ? line : line.left(variable));
}

// hartcli's own search says so as the window's discovery does.
QString NotFoundLine()
{
    return QCoreApplication::translate("hartcli", "Устройство не найдено.");
}

// The summary rows of an identity, as the window shows them.
Identity RowsOf(const DeviceIdentity& identity)
{
    Identity rows;
    for (const auto& [row, text] : IdentityRowTexts(identity))
        if (row >= 0 && row < 14)
            rows.Rows[row] = text;
    return rows;
}

// A worker whose operation is given as a function; without one it runs the window's operations.
class CliWorker : public FindThread {
public:
    using FindThread::FindThread;
    std::function<void(CliWorker&)> Body;

    void Say(const QString& text, int kind) { Report(text, kind); }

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
    CliView View;
    Identity Rows;   // the session's identity as texts, for the verbs

    // Runs one operation as the progress dialog or the readout start runs it, and says how it ended.
    Outcome Run(
        int32_t operation, std::function<void(CliWorker&)> body = {}, bool burst = false, CliWorker** running = nullptr)
    {
        View.Lines.clear();
        if (InterruptFlag) {
            View.AddLogLine(rkAborted, QCoreApplication::translate("hartcli", "Операция прервана."));
            return {ExitInterrupted, {}};
        }
        CliWorker worker(&Port, &View);
        worker.Body = std::move(body);
        if (!Port.Connected()) {
            try {
                Port.Open();
            } catch (const std::exception& failure) {
                const QString line = QCoreApplication::translate("hartcli", "Невозможно открыть порт ") + Port.Port
                    + QStringLiteral(".");
                const QString reason = PortOpenReason(Port.Port, failure);
                View.AddLogLine(rkError, reason.isEmpty() ? line : line + QLatin1Char(' ') + reason);
                return {ExitPort, {line, reason}};
            }
        }
        OperationType = operation;
        worker.BurstFlag = burst;
        if (running)
            *running = &worker;
        CurrentWorker = &worker;
        worker.start();
        worker.WaitDispatching();
        CurrentWorker = nullptr;
        if (running)
            *running = nullptr;
        Outcome outcome = Classify();
        if (worker.WriteFailed && outcome.Exit == 0)
            outcome.Exit = ExitPort;
        return outcome;
    }

    Outcome Classify() const
    {
        Outcome outcome;
        for (const auto& [kind, text] : View.Lines) {
            if (kind != rkError)
                continue;
            outcome.Errors << text;
            if (outcome.Exit != 0)
                continue;
            // The worker's own lines, in the language it writes them in.
            const bool silent
                = IsWorkerLine(text, QCoreApplication::translate("Transaction", "Устройство не отвечает."))
                || IsWorkerLine(text, QCoreApplication::translate("OpDiscovery", "Устройство не найдено."))
                || IsWorkerLine(text, NotFoundLine())
                || IsWorkerLine(
                    text, QCoreApplication::translate("Transaction", "Устройство не шлет посылки в пакетном режиме."));
            const bool port
                = IsWorkerLine(text,
                      QCoreApplication::translate("Transaction", "Не удалось отправить посылку, возможно, ошибка %1."))
                || IsWorkerLine(text, QCoreApplication::translate("FindThread", "Невозможно закрыть порт %1."));
            if (silent)
                outcome.Exit = ExitNoDevice;
            else if (port)
                outcome.Exit = ExitPort;
            else
                outcome.Exit = ExitRefused;
        }
        if (outcome.Exit == 0 && InterruptFlag)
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
    d->View.Log = std::move(log);
}

CliDevice::~CliDevice()
{
    try {
        d->Port.Close();
    } catch (const std::exception&) {
    }
}

QString CliDevice::PortPath() const
{
    return d->Port.Port;
}

Outcome CliDevice::Locate(int address, bool fullIdentity, const std::function<void(int)>& progress)
{
    const int first = address < 0 ? 0 : address;
    const int last = address < 0 ? 15 : address;
    return d->Run(opDeviceFound, [&](CliWorker& w) {
        int16_t result = -1;
        for (int a = first; a <= last && result == -1; ++a) {
            if (progress)
                w.Synchronize([&] { progress(a); });
            w.BuildShort(uint8_t(a), 0);
            result = w.TransactForShow();
        }
        if (result == -1) {
            w.Say(NotFoundLine(), rkError);
            return;
        }
        if (result > 0) {
            w.Say(DeviceErrorText(w.ReplySnapshot().Command(), result), rkError);
            return;
        }
        w.Synchronize([&] { w.ShowReply(); });
        if (fullIdentity) {
            for (uint8_t command : {uint8_t(7), uint8_t(12), uint8_t(13)}) {
                w.BuildLong(command);
                const int16_t r = w.TransactForShow();
                if (r == -1) {
                    w.Synchronize([&] { w.ShowResult(rkError, w.LastFailure()); });
                    return;
                }
                if (r > 0) {
                    w.Say(DeviceErrorText(w.ReplySnapshot().Command(), r), rkError);
                    return;
                }
                w.Synchronize([&] { w.ShowReply(); });
            }
        }
        w.Say(QCoreApplication::translate("hartcli", "Устройство найдено."), fullIdentity ? rkSuccess : rkInfo);
        w.Synchronize([&] { w.SelectDeviceCatalogue(); });
    });
}

Outcome CliDevice::Discover()
{
    return d->Run(opDeviceFound);
}

Outcome CliDevice::Scan(int from, int to, QVector<ScanRow>& rows, const std::function<void(int)>& progress)
{
    namespace decode = hart::decode;
    return d->Run(opDeviceFound, [&](CliWorker& w) {
        for (int a = from; a <= to; ++a) {
            if (progress)
                w.Synchronize([&] { progress(a); });
            w.BuildShort(uint8_t(a), 0);
            const int16_t result = w.TransactForShow();
            if (result == -1)
                continue;
            ScanRow row;
            row.PollingAddress = a;
            row.ResponseCode = result;
            // Each device's own identity, decoded from its replies; the session keeps the one device.
            DeviceIdentity identity;
            const clReceive& reply = w.ReplySnapshot();
            if (result == 0) {
                if (const auto ids = decode::DecodeIdentity(reply.Data(), int(reply.DataLength()))) {
                    identity.Found = true;
                    identity.Ids = *ids;
                    std::copy(ids->Address.begin(), ids->Address.end(), DeviceAddress);
                }
                identity.Polling = decode::PollingAddress {uint8_t(a), 0};
                w.BuildLong(12);
                if (w.TransactForShow() == 0)
                    identity.Message
                        = decode::DecodeMessage(w.ReplySnapshot().Data(), int(w.ReplySnapshot().DataLength()));
                w.BuildLong(13);
                if (w.TransactForShow() == 0)
                    identity.Tag = decode::DecodeTagDescriptorDate(
                        w.ReplySnapshot().Data(), int(w.ReplySnapshot().DataLength()));
            }
            row.Id = RowsOf(identity);
            row.Id.Rows[9] = QString::number(a);
            rows.append(row);
        }
        if (rows.isEmpty())
            w.Say(NotFoundLine(), rkError);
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
                w.Say(DeviceErrorText(w.ReplySnapshot().Command(), r), rkError);
            else
                break;
        }
        if (failed)
            w.Say(QCoreApplication::translate("hartcli", "Возникла ошибка при чтении параметров."), rkAborted);
        else
            w.Say(QCoreApplication::translate("hartcli", "Параметры успешно считаны."), rkSuccess);
    });
}

Outcome CliDevice::Write(const QVector<Assignment>& values, QVector<Assignment>* notWritten)
{
    d->View.Rows.clear();
    for (const Assignment& value : values) {
        ParamRow row;
        row.Checked = true;
        row.Group = Value(value.Code).Group;
        row.CodeText = QStringLiteral("0x%1").arg(value.Code, 2, 16, QLatin1Char('0'));
        row.ValueText = value.Text;
        d->View.Rows.append(row);
    }
    const Outcome outcome = d->Run(opUpload);
    if (notWritten) {
        notWritten->clear();
        // A row the worker wrote is unchecked; the ones left checked keep the user's text.
        for (int i = 0; i < d->View.Rows.size(); ++i)
            if (d->View.Rows[i].Checked)
                notWritten->append(values[i]);
    }
    d->View.Rows.clear();
    return outcome;
}

Outcome CliDevice::Monitor(
    const QVector<uint8_t>& slotCodes, bool burst, const std::function<bool(const QVector<ParameterValue>&)>& onRead)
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
    QueuePendingCommand(33);
    Outcome outcome = d->Run(opRunStop, {}, burst, &running);
    QObject::disconnect(reads);
    const bool burstRefused
        = outcome.Errors.contains(QCoreApplication::translate("OpReadout", "Невозможно запустить пакетный режим."));
    // Stopped by the user or by the count: the loop ended as the window's Stop ends it.
    if ((stopped || InterruptFlag) && !burstRefused && outcome.Exit != ExitPort)
        outcome.Exit = ExitOk;
    return outcome;
}

Outcome CliDevice::LoopCommand(int pending, const QVector<QPair<int, QString>>& fields, QString* successText)
{
    for (const auto& [field, text] : fields)
        d->View.Fields[field] = text;
    CliWorker* running = nullptr;
    bool answered = false;
    d->View.OnLine = [&](int kind, const QString& text) {
        if (answered || (kind != rkSuccess && kind != rkError))
            return;
        answered = true;
        if (kind == rkSuccess && successText)
            *successText = text;
        if (running)
            running->Abort();
    };
    QueuePendingCommand(pending);
    Outcome outcome = d->Run(opRunStop, {}, false, &running);
    d->View.OnLine = nullptr;
    if (outcome.Exit == ExitInterrupted && answered)
        outcome.Exit = ExitOk;
    return outcome;
}

Outcome CliDevice::Command182(uint8_t subCommand, float number, bool accessChange)
{
    d->View.Pending182 = {subCommand, number};
    Outcome outcome = d->Run(accessChange ? opModeChange : opCommand);
    // The number may be a password: it does not stay in memory longer than the exchange.
    d->View.Pending182 = {};
    return outcome;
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

const Identity& CliDevice::Summary() const
{
    d->Rows = RowsOf(d->View.Model.Identity());
    return d->Rows;
}
const clProperties& CliDevice::Catalogue() const
{
    return d->View.Model.Catalogue();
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
    for (int i = 0; i < catalogue.Count(); ++i) {
        const ::Properties& entry = catalogue.Item(i);
        if (entry.Code != code)
            continue;
        value.Name = entry.Name;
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
