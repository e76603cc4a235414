// hartcli on today's worker: a MainView of its own stands where the window stands, and the
// operations run on FindThread exactly as the window starts them. When the core has a device
// session this file alone changes.
#include "cli/CliDevice.h"

#include "catalogue/IniFile.h"
#include "catalogue/clProperties.h"
#include "link/ModemLineSettings.h"
#include "link/PortOpenError.h"
#include "link/TComPort.h"
#include "platform/AppPaths.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QMutexLocker>
#include <atomic>
#include <map>

namespace hart::cli {

namespace {

std::atomic<FindThread*> CurrentWorker{nullptr};
std::atomic<bool> InterruptFlag{false};

int DecimalOr(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

QString DeviceErrorLine(int command, int code)
{
    return QStringLiteral("Команда: %1; Код ошибки: %2 %3").arg(command).arg(code).arg(ResponseCodeText(code)).trimmed();
}

// The window's part for the worker: summary rows, edit texts, the catalogue and the table state.
class CliView : public MainView {
public:
    CliDevice::LogSink Log;
    QList<QPair<int, QString>> Lines;            // of the running exchange
    std::function<void(int, const QString&)> OnLine;
    std::function<void()> OnRead;                // a read of the readout loop succeeded
    Identity Id;
    std::map<int, QString> Fields;
    std::unique_ptr<clProperties> Properties_;
    CalTableState Table;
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
    void SetSummaryText(int row, const QString& text) override
    {
        if (row >= 0 && row < 14)
            Id.Rows[row] = text;
    }
    QString SummaryText(int row) const override { return row >= 0 && row < 14 ? Id.Rows[row] : QString(); }
    void SetStatusRow(int, bool) override {}
    void SetFieldText(Field field, const QString& text) override
    {
        Fields[int(field)] = text;
        if (field == Field::Edit1 && OnRead)
            OnRead();
    }
    QString FieldText(Field field) const override
    {
        const auto it = Fields.find(int(field));
        return it == Fields.end() ? QStringLiteral("-") : it->second;
    }
    void SetBurstBit(int, bool) override {}
    clProperties& Catalogue() override { return *Properties_; }
    void SelectDeviceVariant(int, int) override {}
    void LoadCatalogue(const QString& path) override
    {
        // The unit rows belong to the catalogue: the old one goes before the new one loads.
        Properties_.reset();
        Properties_ = std::make_unique<clProperties>(path);
        if (!Properties_->LoadError().isEmpty() && Log)
            Log(rkError, Properties_->LoadError());
        // As the window fills its selectors: the first four group-0 entries are read by the loop.
        VariableSlotsT& variables = VariableSlots();
        for (int& entry : variables.Entry)
            entry = -1;
        int measured = 0;
        for (int i = 0; i < Properties_->Count(); ++i) {
            ::Properties& entry = Properties_->Item(i);
            if (entry.Group != 0)
                continue;
            entry.MeasuredIndex = measured;
            if (measured < 4)
                variables.Entry[measured] = i;
            ++measured;
        }
    }
    void RefreshParamPage() override {}
    void ComboBoxChange() override {}
    int ParamRowCount() const override { return Rows.size(); }
    ParamRow ParamRowAt(int row) const override { return Rows.value(row); }
    void SetParamRowChecked(int row, bool checked) override
    {
        if (row >= 0 && row < Rows.size())
            Rows[row].Checked = checked;
    }
    CalTableState& CalTable() override { return Table; }
    void SetCalGridRowCount(int) override {}
    void SetCalGridCell(int, int, const QString&) override {}
    void SetCalGridCurrentRow(int) override {}
    void LoopStopped() override {}
    ::Command182 PendingCommand182() const override { return Pending182; }
};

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

} // namespace

int Identity::DeviceType() const { return DecimalOr(Rows[1], -1); }
int Identity::SoftwareRevision() const { return DecimalOr(Rows[4], -1); }

struct CliDevice::Impl {
    TComPort Port;
    CliView View;
    bool PortFailed = false;

    // Runs one operation as the progress dialog or the readout start runs it, and says how it ended.
    Outcome Run(int32_t operation, std::function<void(CliWorker&)> body = {}, bool burst = false,
                CliWorker** running = nullptr)
    {
        View.Lines.clear();
        if (InterruptFlag) {
            View.AddLogLine(rkAborted, QStringLiteral("Операция прервана."));
            return {ExitInterrupted, {}};
        }
        CliWorker worker(&Port, &View);
        worker.Body = std::move(body);
        if (!Port.Connected()) {
            try {
                Port.Open();
            } catch (const std::exception& failure) {
                const QString line = QStringLiteral("Невозможно открыть порт ") + Port.Port + QStringLiteral(".");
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
            if (text.startsWith(QStringLiteral("Устройство не отвечает.")) || text == QStringLiteral("Устройство не найдено.")
                || text.startsWith(QStringLiteral("Устройство не шлет")))
                outcome.Exit = ExitNoDevice;
            else if (text.startsWith(QStringLiteral("Не удалось отправить посылку"))
                     || text.startsWith(QStringLiteral("Невозможно закрыть порт")))
                outcome.Exit = ExitPort;
            else
                outcome.Exit = ExitRefused;
        }
        if (outcome.Exit == 0 && InterruptFlag)
            outcome.Exit = ExitInterrupted;
        return outcome;
    }
};

CliDevice::CliDevice(const QString& portPath, LogSink log) : d(std::make_unique<Impl>())
{
    const IniFile settings(SettingsFilePath());
    d->Port.LoadSettings(settings);
    LoadModemLines(settings, d->Port);
    d->Port.Port = portPath;
    d->View.Log = std::move(log);
    d->View.LoadCatalogue(CatalogueFile(QStringLiteral("param.ini")));
}

CliDevice::~CliDevice()
{
    try {
        d->Port.Close();
    } catch (const std::exception&) {
    }
}

QString CliDevice::PortPath() const { return d->Port.Port; }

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
            w.Say(QStringLiteral("Устройство не найдено."), rkError);
            return;
        }
        if (result > 0) {
            w.Say(DeviceErrorLine(w.ReplySnapshot().Command(), result), rkError);
            return;
        }
        w.Synchronize([&] { w.ShowReply(); });
        if (fullIdentity) {
            for (uint8_t command : {uint8_t(7), uint8_t(12), uint8_t(13)}) {
                w.BuildLong(command);
                const int16_t r = w.TransactForShow();
                if (r == -1) {
                    w.Synchronize([&] { w.ShowResult(); });
                    return;
                }
                if (r > 0) {
                    w.Say(DeviceErrorLine(w.ReplySnapshot().Command(), r), rkError);
                    return;
                }
                w.Synchronize([&] { w.ShowReply(); });
            }
        }
        w.Say(QStringLiteral("Устройство найдено."), fullIdentity ? rkSuccess : rkInfo);
        w.Synchronize([&] { w.SelectDeviceCatalogue(); });
    });
}

Outcome CliDevice::Discover() { return d->Run(opDeviceFound); }

Outcome CliDevice::Scan(int from, int to, QVector<ScanRow>& rows, const std::function<void(int)>& progress)
{
    return d->Run(opDeviceFound, [&](CliWorker& w) {
        for (int a = from; a <= to; ++a) {
            w.Synchronize([&] {
                if (progress)
                    progress(a);
                d->View.Id = Identity();
            });
            w.BuildShort(uint8_t(a), 0);
            const int16_t result = w.TransactForShow();
            if (result == -1)
                continue;
            ScanRow row;
            row.PollingAddress = a;
            row.ResponseCode = result;
            if (result == 0) {
                w.Synchronize([&] { w.ShowReply(); });
                for (uint8_t command : {uint8_t(12), uint8_t(13)}) {
                    w.BuildLong(command);
                    if (w.TransactForShow() == 0)
                        w.Synchronize([&] { w.ShowReply(); });
                }
            }
            w.Synchronize([&] {
                row.Id = d->View.Id;
                row.Id.Rows[9] = QString::number(a);
                rows.append(row);
            });
        }
        if (rows.isEmpty())
            w.Say(QStringLiteral("Устройство не найдено."), rkError);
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
                w.Say(DeviceErrorLine(w.ReplySnapshot().Command(), r), rkError);
            else
                break;
        }
        if (failed)
            w.Say(QStringLiteral("Возникла ошибка при чтении параметров."), rkAborted);
        else
            w.Say(QStringLiteral("Параметры успешно считаны."), rkSuccess);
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

Outcome CliDevice::Monitor(const QVector<uint8_t>& slotCodes, bool burst,
                           const std::function<bool(const QVector<ParameterValue>&)>& onRead)
{
    VariableSlotsT& variables = VariableSlots();
    const clProperties& catalogue = *d->View.Properties_;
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
    d->View.OnRead = [&] {
        if (!stopped && !onRead(Values(shown)) && running) {
            stopped = true;
            running->Abort();
        }
    };
    {
        QMutexLocker lock(&DataLock);
        PendingCommand = 33;
    }
    Outcome outcome = d->Run(opRunStop, {}, burst, &running);
    d->View.OnRead = nullptr;
    const bool burstRefused = outcome.Errors.contains(QStringLiteral("Невозможно запустить пакетный режим."));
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
    {
        QMutexLocker lock(&DataLock);
        PendingCommand = pending;
    }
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
    d->View.Table.CalReadCount = 0;
    const Outcome outcome = d->Run(opReadCalTable);
    points.clear();
    if (outcome.ok())
        for (int i = 0; i < d->View.Table.CalReadCount && i < MaxCalPoints; ++i)
            points.append(d->View.Table.CalTableRead[i]);
    return outcome;
}

Outcome CliDevice::WriteTable(const QVector<TCalPoint>& points)
{
    CalTableState& table = d->View.Table;
    table.CalWriteCount = int32_t(std::min<qsizetype>(points.size(), MaxCalPoints));
    for (int i = 0; i < table.CalWriteCount; ++i)
        table.CalTableWrite[i] = points[i];
    return d->Run(opWriteCalTable);
}

const Identity& CliDevice::DeviceIdentity() const { return d->View.Id; }
const clProperties& CliDevice::Catalogue() const { return *d->View.Properties_; }
QString CliDevice::CataloguePath() const { return d->View.Properties_->LoadedPath(); }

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

bool CliDevice::Interrupted() { return InterruptFlag; }

} // namespace hart::cli
