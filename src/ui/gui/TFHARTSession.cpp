// The window as the front end of the device session: summary and status rows, edit fields,
// selectors, parameter page and the calibration table's grid, and the inputs of the exchanges.
#include "ui/gui/TFHART.h"

#include "caltable/gui/CalTablePage.h"
#include "caltable/CalLevelText.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "catalogue/gui/ParamPage.h"
#include "session/DeviceFamily.h"
#include "session/SummaryRows.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "worker/EventText.h"
#include "worker/FindThread.h"

#include <QTime>

namespace {
// Device status rows and their bit in the device status byte.
const uint8_t StatusRowBits[5] = {0x80, 0x40, 0x08, 0x04, 0x20};
}   // namespace

void TFHART::SetSummaryText(int row, const QString& text)
{
    if (row < 0 || row >= SummaryRows)
        return;
    LVSummary->item(row, 1)->setText(text);
}

QString TFHART::SummaryText(int row) const
{
    if (row < 0 || row >= SummaryRows)
        return QString();
    return LVSummary->item(row, 1)->text();
}

void TFHART::SetStatusRow(int row, bool checked)
{
    if (row < 0 || row >= DeviceStatusRows)
        return;
    QListWidgetItem* item = LVStatus->item(row);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    LVStatusCustomDrawItem(item);
}

void TFHART::ShowDeviceStatus()
{
    const uint8_t deviceStatus = session_.DeviceStatus().value_or(0);
    for (int row = 0; row < DeviceStatusRows; ++row)
        SetStatusRow(row, (deviceStatus & StatusRowBits[row]) != 0);
}

void TFHART::ShowTablePointCount(int count)
{
    SetCalGridRowCount(count + 1);
    for (int i = 0; i < count; ++i) {
        SetCalGridCell(i + 1, 0, QString::number(i + 1));
        SetCalGridCell(i + 1, 1, QString());
        SetCalGridCell(i + 1, 2, QString());
    }
}

void TFHART::ShowTablePoint(int index)
{
    const TCalPoint& point = session_.CalTable().CalTableRead[index];
    SetCalGridCurrentRow(index + 1);
    SetCalGridCell(index + 1, 0, QString::number(index + 1));
    SetCalGridCell(index + 1, 1, CalLevelText(point.Level));
    SetCalGridCell(index + 1, 2, QString::number(point.Code));
}

void TFHART::OperationEvent(const hart::ExchangeEvent& event, int kind, const QString& line)
{
    AddLogLine(kind, line);
    NoteLineEvent(event);
    // The meaning of a refusal and its remedy, on a line of its own after the device's words.
    if (const QString meaning = EventExplanation(event, !ForeignDevice()); !meaning.isEmpty())
        AddLogLine(rkInfo, meaning);
    // The page shows what the device holds, and the refused text as not written.
    if (event.Type == hart::EventType::ParameterNotWritten)
        for (int row = 0; row < paramPage_->RowCount(); ++row)
            if (paramPage_->Row(row).CodeText == QString::asprintf("0x%.2x", unsigned(event.Parameter & 0xFF)))
                paramPage_->MarkNotWritten(row);
    // A refused first read of the readout leaves the trim points and the range unknown.
    if (LoopRunning && LoopOperation == opRunStop && !firstPassOver_
        && (event.Type == hart::EventType::Refused || event.Type == hart::EventType::ShortReply)
        && event.Command == 33) {
        firstPassOver_ = true;
        UpdateValueButtons();
    }
}

void TFHART::RowDone(const hart::RowResult& row)
{
    if (row.Tag >= 0)
        SetParamRowChecked(row.Tag, false);
}

void TFHART::DeviceVariant(int deviceType, int softwareRevision)
{
    SelectDeviceVariant(deviceType, softwareRevision);
}

void TFHART::Refresh(const RefreshHint& hint)
{
    const clProperties& catalogue = session_.Catalogue();
    if (hint.BurstBits)
        for (int bit = 0; bit < 8; ++bit)
            SetBurstBit(bit, (*session_.BurstBits())[bit]);
    if (hint.FixedCurrent)
        SetFieldText(Field::EFixed, FormatFixed(*session_.FixedCurrent()));
    auto showUpperRange = [&] {
        SetFieldText(Field::Ehbp, catalogue.ValueTextFor(140));
        const QString unit = catalogue.UnitTextFor(140);
        SetFieldText(Field::Lhbp, unit);
        SetFieldText(Field::Lhl, unit);
    };
    auto showLowerRange = [&] {
        SetFieldText(Field::Elbp, catalogue.ValueTextFor(141));
        const QString unit = catalogue.UnitTextFor(141);
        SetFieldText(Field::Llbp, unit);
        SetFieldText(Field::Lll, unit);
    };
    const QString none = QStringLiteral("-");
    if (hint.FirstPass) {
        if (const QString lower = catalogue.ValueTextFor(202); lower != none)
            SetFieldText(Field::eLL, lower);
        if (const QString upper = catalogue.ValueTextFor(201); upper != none)
            SetFieldText(Field::eLH, upper);
        showUpperRange();
        showLowerRange();
        return;
    }
    if (hint.Readout)
        ComboBoxChange();
    if (hint.UpperRange)
        showUpperRange();
    if (hint.LowerRange)
        showLowerRange();
    if (hint.Trim4)
        SetFieldText(Field::eCL, catalogue.ValueTextFor(147));
    if (hint.Trim20)
        SetFieldText(Field::eCH, catalogue.ValueTextFor(148));
    if (hint.ReadTime)
        SetFieldText(Field::Edit1, QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    if (hint.Parameters)
        RefreshParamPage();
    if (hint.TimerCode)
        SetFieldText(Field::edCurCode, catalogue.ValueTextFor(199));
    if (hint.RunTime)
        SetFieldText(Field::ledTimeUpdate, QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")));
}

void TFHART::OperationFinished(const hart::OperationResult& result)
{
    if (IsLoopOperation(result.Operation))
        LoopStopped();
    else
        LastResult = result;
}

QWidget* TFHART::FieldWidget(Field field) const
{
    switch (field) {
    case Field::EFixed: return EFixed;
    case Field::Ehbp: return Ehbp;
    case Field::Elbp: return Elbp;
    case Field::eCL: return eCL;
    case Field::eCH: return eCH;
    case Field::eLH: return eLH;
    case Field::eLL: return eLL;
    case Field::Lhbp: return Lhbp;
    case Field::Llbp: return Llbp;
    case Field::Lhl: return Lhl;
    case Field::Lll: return Lll;
    case Field::Edit1: return Edit1;
    case Field::var1: return var1;
    case Field::var2: return var2;
    case Field::var3: return var3;
    case Field::var4: return var4;
    case Field::ei1: return ei1;
    case Field::ei2: return ei2;
    case Field::ei3: return ei3;
    case Field::ei4: return ei4;
    case Field::edCurCode:
    case Field::ledTimeUpdate: return nullptr;   // on the table page
    }
    return nullptr;
}

void TFHART::SetFieldText(Field field, const QString& text)
{
    QWidget* widget = FieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        edit->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(text);
    else
        calTablePage_->SetFieldText(field, text);
}

QString TFHART::FieldText(Field field) const
{
    QWidget* widget = FieldWidget(field);
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return edit->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    return calTablePage_->FieldText(field);
}

void TFHART::SetBurstBit(int index, bool checked)
{
    QCheckBox* bits[] = {CBBSbit0, CBBSbit1, CBBSbit2, CBBSbit3, CBBSbit4, CBBSbit5, CBBSbit6, CBBSbit7};
    if (index >= 0 && index < 8)
        bits[index]->setChecked(checked);
}

void TFHART::SelectDeviceVariant(int deviceType, int /*softwareRevision*/)
{
    // The worker names the family's type only (NoFamilyVariant for any other device).
    if (deviceType == hart::GaugeDeviceType) {
        ZeroAllowed = false;
        if (IsServiceSwitch(arguments_))
            PageControl1->setTabVisible(TablePage, true);
    } else {
        ZeroAllowed = true;
        PageControl1->setTabVisible(TablePage, false);
    }
}

void TFHART::LoadCatalogue(const QString& path)
{
    session_.LoadCatalogue(path);
    for (const hart::ExchangeEvent& event : CatalogueEvents(session_.Catalogue())) {
        const LogLine line = EventLine(event);
        AddLogLine(line.Kind, line.Text);
    }
}

void TFHART::ShowIdentity()
{
    for (const auto& [row, text] : IdentityRowTexts(session_.Identity()))
        SetSummaryText(row, text);
}

void TFHART::ShowCatalogue()
{
    const clProperties& catalogue = session_.Catalogue();
    QComboBox* selectors[] = {cb1, cb2, cb3, cb4};
    for (QComboBox* cb : selectors) {
        QSignalBlocker blocker(cb);
        cb->clear();
    }
    for (int i = 0; i < catalogue.Count(); ++i) {
        const Properties& entry = catalogue.Item(i);
        if (entry.MeasuredIndex < 0)
            continue;
        for (QComboBox* cb : selectors) {
            QSignalBlocker blocker(cb);
            cb->addItem(ShownName(entry));
        }
    }
    for (int k = 0; k < 4; ++k) {
        QSignalBlocker blocker(selectors[k]);
        selectors[k]->setCurrentIndex(selectors[k]->count() > k ? k : -1);
    }
    ComboBoxChange();
    FillParamPage();
}

void TFHART::FillParamPage()
{
    paramPage_->SetCatalogue(&session_.Catalogue());
    paramPage_->FillParamPage();
}

void TFHART::RefreshParamPage()
{
    paramPage_->RefreshParamPage();
}

void TFHART::ComboBoxChange()
{
    clProperties& catalogue = session_.Catalogue();
    QComboBox* selectors[] = {cb1, cb2, cb3, cb4};
    QLineEdit* values[] = {var1, var2, var3, var4};
    QLineEdit* units[] = {ei1, ei2, ei3, ei4};
    VariableSlotsT& variables = session_.Slots();
    for (int i = 0; i < catalogue.Count(); ++i) {
        Properties& entry = catalogue.Item(i);
        if (entry.MeasuredIndex < 0)
            continue;
        for (int k = 0; k < 4; ++k) {
            if (selectors[k]->currentIndex() != entry.MeasuredIndex)
                continue;
            const int previous = variables.Entry[k];
            if (previous != i && previous >= 0 && previous < catalogue.Count())
                catalogue.Item(previous).Valid = false;
            variables.Entry[k] = i;
            values[k]->setText(FormatValue(entry));
            units[k]->setText(UnitText(entry.UnitCode));
        }
    }
}

OneShotInputs TFHART::OneShotCommandInputs() const
{
    return {EFixed->text(), Ehbp->text(), Elbp->text(), eCL->text(), eCH->text(), eLH->text(), eLL->text()};
}

QList<ParamRow> TFHART::ParamRows() const
{
    QList<ParamRow> rows;
    for (int row = 0; row < paramPage_->RowCount(); ++row)
        rows.append(paramPage_->Row(row));
    return rows;
}

QVector<WriteItem> TFHART::WritePlan() const
{
    const clProperties& catalogue = session_.Catalogue();
    QVector<WriteItem> plan;
    const QList<ParamRow> rows = ParamRows();
    for (int i = 0; i < rows.size(); ++i) {
        const ParamRow& r = rows[i];
        WriteItem item;
        item.Tag = i;
        if (!r.Checked) {
            item.What = WriteItem::Action::Skip;
        } else if (r.Group != 1) {
            item.What = WriteItem::Action::Release;   // only the main parameters are written
        } else {
            try {
                item.Code = uint8_t(ParseInteger(r.CodeText) & 0xFF);
                item.Value = catalogue.ParseValue(item.Code, r.ValueText);
                item.UnitCode = catalogue.FindUnitCode(item.Code);
            } catch (const ConversionError& e) {
                item.Invalid = QString::fromLocal8Bit(e.what());
            }
        }
        plan.append(item);
    }
    return plan;
}

LoopCommand TFHART::MakeLoopCommand(int number) const
{
    LoopCommand command;
    command.Number = number;
    const OneShotInputs boxes = OneShotCommandInputs();
    const clProperties& catalogue = session_.Catalogue();
    auto take = [&](int k, const QString& text) {
        float value = 0.0f;
        if (!ParseFloat(text, value) && !command.NotANumber)
            command.NotANumber = text;
        command.Values[k] = value;
    };
    switch (number) {
    case 35:
        command.UnitCode = catalogue.FindUnitCode(141);
        take(0, boxes.UpperRange);
        take(1, boxes.LowerRange);
        break;
    case 40: take(0, boxes.FixedCurrent); break;
    case 45: take(0, boxes.Trim4); break;
    case 46: take(0, boxes.Trim20); break;
    case 821:
    case 822:
        command.UnitCode = catalogue.FindUnitCode(number == 821 ? 140 : 141);
        take(0, number == 821 ? boxes.UpperLimit : boxes.LowerLimit);
        break;
    default: break;
    }
    return command;
}

void TFHART::SetParamRowChecked(int row, bool checked)
{
    paramPage_->SetRowChecked(row, checked);
}

void TFHART::SetCalGridRowCount(int rows)
{
    calTablePage_->SetCalGridRowCount(rows);
}

void TFHART::SetCalGridCell(int row, int column, const QString& text)
{
    calTablePage_->SetCalGridCell(row, column, text);
}

void TFHART::SetCalGridCurrentRow(int row)
{
    calTablePage_->SetCalGridCurrentRow(row);
}

Command182 TFHART::PendingCommand182(int32_t operation) const
{
    if (operation == opModeChange && forms_.Access)
        return {forms_.Access->Level(), float(forms_.Access->Password())};
    if (operation == opCommand && forms_.Command)
        return {forms_.Command->SubCommand(), forms_.Command->Parameter()};
    return {};
}
