// The window as the worker's presentation and as a view of the device session: summary and status
// rows, edit fields, selectors, parameter page and the calibration table's grid.
#include "ui/gui/TFHART.h"

#include "caltable/gui/CalTablePage.h"
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "catalogue/gui/ParamPage.h"
#include "session/SummaryRows.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "worker/Globals.h"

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
    if (deviceType == 10) {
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
    if (!session_.Catalogue().LoadError().isEmpty())
        AddLogLine(1, session_.Catalogue().LoadError());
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
            cb->addItem(entry.Name);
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

Command182 TFHART::PendingCommand182() const
{
    if (OperationType == opModeChange && forms_.Access)
        return {forms_.Access->Level(), float(forms_.Access->Password())};
    if (OperationType == opCommand && forms_.Command)
        return {forms_.Command->SubCommand(), forms_.Command->Parameter()};
    return {};
}
