#include "snapshot/gui/SnapshotActions.h"

#include "catalogue/ValueFormats.h"
#include "caltable/gui/CalTablePage.h"
#include "catalogue/gui/ParamPage.h"
#include "platform/CheckedSave.h"
#include "session/DeviceSession.h"
#include "snapshot/ReportHtml.h"
#include "snapshot/SessionSnapshot.h"
#include "snapshot/SnapshotCompare.h"
#include "snapshot/SnapshotJson.h"
#include "snapshot/gui/CalTableFiles.h"
#include "snapshot/gui/CompareList.h"
#include "snapshot/gui/FileChooser.h"
#include "snapshot/gui/ReportPdf.h"
#include "ui/gui/TFHART.h"
#include "worker/Operation.h"
#include "worker/FindThread.h"
#include "worker/gui/TFWait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTreeWidget>

namespace {
QString JsonFilter()
{
    return QCoreApplication::translate("SnapshotActions", "Конфигурация прибора (*.json);;Все файлы (*)");
}

QString SuggestedName(const DeviceSession& session, const QString& what, const QString& suffix)
{
    const DeviceIdentity& id = session.Identity();
    QString device = id.Tag ? id.Tag->Tag.trimmed() : QString();
    if (device.isEmpty())
        device = IdentityFromSession(id).SerialNumber;
    device.replace(QRegularExpression(QStringLiteral("[^\\w-]")), QStringLiteral("_"));
    return QDir::home().filePath(
        QStringLiteral("%1-%2-%3.%4")
            .arg(what, device, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")), suffix));
}

bool AskYesNo(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon,
    QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("SnapshotActions", "Да"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("SnapshotActions", "Нет"));
    box.setDefaultButton(defaultButton);
    return box.exec() == QMessageBox::Yes;
}

uint8_t RowCode(const ParamRow& row)
{
    try {
        return uint8_t(ParseInteger(row.CodeText) & 0xFF);
    } catch (const ConversionError&) {
        return 0;   // the page writes the cell itself
    }
}
}   // namespace

QColor SnapshotActions::DifferenceColour()
{
    return QColor(255, 236, 160);
}

SnapshotActions::SnapshotActions(TFHART* window)
    : QObject(window)
    , window_(window)
    , tableFiles_(new CalTableFiles(window->CalTablePageWidget()))
{
    setObjectName(QStringLiteral("SnapshotActions"));
    auto add = [this](const QString& name, const QString& text, void (SnapshotActions::*slot)()) {
        auto* action = new QAction(text, window_);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    save_ = add(QStringLiteral("ActSaveSnapshot"), tr("Сохранить конфигурацию…"), &SnapshotActions::SaveExecute);
    compare_ = add(QStringLiteral("ActCompareSnapshot"), tr("Сравнить с файлом…"), &SnapshotActions::CompareExecute);
    restore_
        = add(QStringLiteral("ActRestoreSnapshot"), tr("Восстановить из файла…"), &SnapshotActions::RestoreExecute);
    report_ = add(QStringLiteral("ActReport"), tr("Отчет…"), &SnapshotActions::ReportExecute);
    window_->N1->addSeparator();
    window_->N1->addActions({save_, compare_, restore_, report_});
}

bool SnapshotActions::DeviceReady(const QString& caption) const
{
    QString problem;
    if (!window_->Session().Identity().Found)
        problem = tr("Прибор не найден. Выполните поиск прибора.");
    else if (window_->LoopRunning)
        problem = tr("Остановите опрос прибора.");
    if (problem.isEmpty())
        return true;
    QMessageBox::warning(window_, caption, problem);
    return false;
}

std::optional<Snapshot> SnapshotActions::ChooseSnapshot(const QString& caption, QString* chosen) const
{
    const QString path
        = snapshotgui::ChooseFile(window_, caption, QDir::homePath(), JsonFilter(), snapshotgui::FileUse::Open);
    if (path.isEmpty())
        return std::nullopt;
    if (chosen)
        *chosen = path;
    QString error;
    std::optional<Snapshot> file = LoadSnapshot(path, &error);
    if (!file)
        QMessageBox::critical(window_, caption, tr("Не удалось прочитать файл %1: %2").arg(path, error));
    return file;
}

bool SnapshotActions::Accept(const Compatibility& c, const QString& caption) const
{
    if (!c.Refusals.isEmpty()) {
        const QString text = tr("Файл снят с прибора другого типа:\n%1\n\nПродолжить всё равно?")
                                 .arg(c.Refusals.join(QLatin1Char('\n')));
        if (!AskYesNo(window_, caption, text, QMessageBox::Warning, QMessageBox::No))
            return false;
    }
    if (!c.Warnings.isEmpty()) {
        const QString text = tr("%1\n\nПродолжить?").arg(c.Warnings.join(QLatin1Char('\n')));
        if (!AskYesNo(window_, caption, text, QMessageBox::Warning, QMessageBox::Yes))
            return false;
    }
    return true;
}

std::optional<Snapshot> SnapshotActions::ChooseSnapshotForDevice(
    const QString& caption, QString* chosen, Compatibility* fit) const
{
    if (!DeviceReady(caption))
        return std::nullopt;
    std::optional<Snapshot> file = ChooseSnapshot(caption, chosen);
    if (!file)
        return std::nullopt;
    const Compatibility c
        = CheckCompatibility(IdentityFromSession(window_->Session().Identity()), file->Identity, false);
    if (!Accept(c, caption))
        return std::nullopt;
    if (fit)
        *fit = c;
    return file;
}

bool SnapshotActions::AskNote(const QString& caption, QString& note)
{
    bool ok = false;
    QInputDialog dialog(window_);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(tr("Оператор / примечание:"));
    dialog.setTextValue(note_);
    dialog.setOkButtonText(tr("ОК"));
    dialog.setCancelButtonText(tr("Отмена"));
    ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        note = note_ = dialog.textValue();
    return ok;
}

bool SnapshotActions::MayReplace(const QString& caption, const QString& path) const
{
    if (!QFileInfo::exists(path))
        return true;
    return AskYesNo(window_, caption, tr("Файл %1 уже существует. Заменить его?").arg(path), QMessageBox::Warning,
        QMessageBox::No);
}

hart::OperationResult SnapshotActions::RunOperation(int32_t operation, std::function<void(FindThread&)> setup)
{
    window_->LastResult = hart::OperationResult();
    window_->LastResult.Result = hart::Outcome::Cancelled;   // stays so when the dialog never ran it
    window_->Wait()->SetOperation(operation, std::move(setup));
    window_->Wait()->exec();
    return window_->LastResult;
}

std::optional<QVector<TCalPoint>> SnapshotActions::DeviceTable(bool* failed)
{
    if (failed)
        *failed = false;
    DeviceSession& session = window_->Session();
    if (!HasCalTable(session.Catalogue()))
        return std::nullopt;
    if (session.CalTable().CalReadCount <= 0) {
        // The read fills the table page's grid: edits not written yet are the user's to give up.
        CalTablePage* page = window_->CalTablePageWidget();
        if (!page->ConfirmDiscard(tr("Считать таблицу из прибора"))) {
            if (failed)
                *failed = true;
            return std::nullopt;
        }
        page->ResetCalTable();
        const hart::OperationResult result = RunOperation(opReadCalTable);
        page->MarkTableSaved();
        if (!result.Ok() || session.CalTable().CalReadCount <= 0) {
            if (failed)
                *failed = true;
            return std::nullopt;
        }
    }
    const CalTableState& state = session.CalTable();
    const int count = qMin<int>(state.CalReadCount, MaxCalPoints);
    return QVector<TCalPoint>(state.CalTableRead, state.CalTableRead + count);
}

void SnapshotActions::SaveExecute()
{
    const QString caption = tr("Сохранить конфигурацию");
    if (!DeviceReady(caption))
        return;
    DeviceSession& session = window_->Session();
    const int unread = UnreadEntryCount(session);
    if (unread > 0
        && AskYesNo(window_, caption,
            tr("Не считано параметров прибора: %1. Считать их перед сохранением?").arg(unread), QMessageBox::Question,
            QMessageBox::Yes)) {
        window_->Wait()->SetOperation(opDownload);
        window_->Wait()->exec();
    }
    QString note;
    if (!AskNote(caption, note))
        return;
    const QString path = snapshotgui::ChooseFile(window_, caption,
        SuggestedName(session, QStringLiteral("config"), QStringLiteral("json")), JsonFilter(),
        snapshotgui::FileUse::Save);
    if (path.isEmpty() || !MayReplace(caption, path))
        return;
    // The gauge's table belongs to its configuration: a file without it is saved, and said so.
    bool tableFailed = false;
    DeviceTable(&tableFailed);
    QString error;
    if (!SaveSnapshot(path, SnapshotOfSession(session, note), &error)) {
        window_->AddLogLine(rkError, tr("Конфигурация не сохранена в файл %1: %2").arg(path, error));
        QMessageBox::critical(window_, caption, tr("Не удалось сохранить файл %1: %2").arg(path, error));
        return;
    }
    if (tableFailed) {
        const QString line = tr("Конфигурация сохранена в файл %1 без калибровочной таблицы: таблица не считана.")
                                 .arg(path);
        window_->AddLogLine(rkError, line);
        QMessageBox::warning(window_, caption, line);
        return;
    }
    window_->AddLogLine(rkSuccess, tr("Конфигурация сохранена в файл %1.").arg(path));
}

void SnapshotActions::MarkRows(const QVector<uint8_t>& codes)
{
    ParamPage* page = window_->ParamPageWidget();
    for (int row = 0; row < page->RowCount(); ++row) {
        QTreeWidgetItem* item = page->RowItem(row);
        const bool marked = codes.contains(RowCode(page->Row(row)));
        for (int c = 0; c < ParamPage::ColumnCount; ++c)
            item->setBackground(c, marked ? QBrush(DifferenceColour()) : QBrush());
    }
}

void SnapshotActions::CompareExecute()
{
    const QString caption = tr("Сравнение с файлом");
    QString path;
    Compatibility c;
    const std::optional<Snapshot> file = ChooseSnapshotForDevice(caption, &path, &c);
    if (!file)
        return;
    const std::optional<QVector<TCalPoint>> table = file->CalTable ? DeviceTable() : std::nullopt;
    DeviceSession& session = window_->Session();
    const SnapshotComparison comparison
        = CompareSnapshot(session.Catalogue(), table, IdentityFromSession(session.Identity()), *file);
    QVector<uint8_t> codes;
    for (const ValueDifference& d : comparison.Differences)
        codes.append(d.Code);
    MarkRows(codes);
    window_->PageControl1->setCurrentWidget(window_->TabSheet2);   // the marked rows beside the list
    if (!list_)
        list_ = new CompareList(window_);
    QStringList notes = c.Refusals + c.Warnings;
    list_->Show(path, comparison, notes);
}

bool SnapshotActions::WriteRows(const QVector<RestoreRow>& rows)
{
    if (rows.isEmpty())
        return true;
    // Each row carries its page row as the tag, so the page unchecks the rows the device took.
    ParamPage* page = window_->ParamPageWidget();
    const auto tagOf = [page](uint8_t code) {
        for (int row = 0; row < page->RowCount(); ++row)
            if (RowCode(page->Row(row)) == code)
                return row;
        return -1;
    };
    const QVector<WriteItem> items = WriteItemsOf(rows, tagOf);
    return RunOperation(opUpload, [items](FindThread& worker) { worker.SetWritePlan(items); }).Ok();
}

void SnapshotActions::RestoreExecute()
{
    const QString caption = tr("Восстановление из файла");
    const std::optional<Snapshot> file = ChooseSnapshotForDevice(caption);
    if (!file)
        return;
    const std::optional<QVector<TCalPoint>> table = file->CalTable ? DeviceTable() : std::nullopt;
    const RestorePlan plan = PlanRestore(window_->Session().Catalogue(), *file, table);
    if (plan.Empty()) {
        QMessageBox::information(window_, caption, tr("Настраиваемые параметры прибора совпадают с файлом."));
        return;
    }
    // An access level or a lock that refuses the write is said before anything changes on the page.
    const QStringList obstacles
        = QStringList({plan.AccessText, plan.LockText}).filter(QRegularExpression(QStringLiteral(".")));
    if (!obstacles.isEmpty())
        QMessageBox::warning(window_, caption, obstacles.join(QStringLiteral("\n\n")));

    // The planned rows are checked with the file's text, so that a row the device refuses stays for F4.
    // What the page held before is kept: a "Нет" puts it back, so nothing of the file is left to write.
    ParamPage* page = window_->ParamPageWidget();
    const ParamPage::Marks before = page->SaveMarks();
    const int pageBefore = window_->PageControl1->currentIndex();
    window_->PageControl1->setCurrentWidget(window_->TabSheet2);
    for (int row = 0; row < page->RowCount(); ++row) {
        const uint8_t code = RowCode(page->Row(row));
        const auto planned
            = std::find_if(plan.Rows.begin(), plan.Rows.end(), [code](const RestoreRow& r) { return r.Code == code; });
        if (planned == plan.Rows.end()) {
            page->SetRowChecked(row, false);
            continue;
        }
        page->RowItem(row)->setText(ParamPage::ColValue, planned->Text);
        page->SetRowChecked(row, true);
    }
    page->RefreshParamPage();   // unchecked rows show the device's values again

    // The rows in the order they are written.
    QStringList lines;
    for (const RestoreRow& r : plan.Rows)
        lines.append(QStringLiteral("%1: %2 → %3").arg(r.Name, r.DeviceText, r.Text));
    if (plan.Table)
        lines.append(tr("Калибровочная таблица: отличающихся точек %1; будет записана таблица из файла.")
                         .arg(plan.TableDifferences));
    else if (!file->CalTable && HasCalTable(window_->Session().Catalogue()))
        lines.append(tr("В файле нет калибровочной таблицы; таблица прибора не записывается."));
    const QString question = tr("Записать в прибор параметры из файла (%1)?\n\n%2")
                                 .arg(plan.Rows.size() + (plan.Table ? 1 : 0))
                                 .arg(lines.join(QLatin1Char('\n')));
    if (!AskYesNo(window_, caption, question, QMessageBox::Question, QMessageBox::No)) {
        page->RestoreMarks(before);
        page->RefreshParamPage();
        window_->PageControl1->setCurrentIndex(pageBefore);
        return;
    }

    DeviceSession& session = window_->Session();
    QVector<uint8_t> planned;
    for (const RestoreRow& r : plan.Rows)
        planned.append(r.Code);
    const QVector<RestoreRow> first = plan.FirstRows();
    if (!WriteRows(first))
        return;   // the worker's lines say which row was refused
    QVector<RestoreRow> later = plan.LaterRows();
    if (!first.isEmpty()) {
        // The units and modes are the file's now: read again, for the values the device converted.
        if (!RunOperation(opDownload).Ok())
            return;
        later = PlanRestore(session.Catalogue(), *file).LaterRows();
        for (const RestoreRow& r : later)
            if (!planned.contains(r.Code))
                planned.append(r.Code);
    }
    if (!WriteRows(later))
        return;
    if (plan.Table) {
        CalTableState& state = session.CalTable();
        state.CalWriteCount = int32_t(qMin<qsizetype>(plan.Table->size(), MaxCalPoints));
        std::copy(plan.Table->begin(), plan.Table->begin() + state.CalWriteCount, state.CalTableWrite);
        if (!RunOperation(opWriteCalTable).Has(hart::EventType::TableWritten))
            return;
    }

    // Every planned row read back: the verdict is what the device holds, not what it answered.
    if (!RunOperation(opDownload).Ok())
        return;
    QStringList mismatches;
    const QVector<ValueDifference> differing = VerifyRestore(session.Catalogue(), *file, planned);
    for (const ValueDifference& d : differing)
        mismatches.append(MismatchLine(d));
    // A row the device now holds as the file is done, whether it was written or came back by the
    // unit's change; a row that differs stays checked for F4.
    for (int row = 0; row < page->RowCount(); ++row) {
        const uint8_t code = RowCode(page->Row(row));
        if (planned.contains(code)
            && std::none_of(differing.begin(), differing.end(), [code](const ValueDifference& d) { return d.Code == code; }))
            page->SetRowChecked(row, false);
    }
    if (plan.Table) {
        session.CalTable().CalReadCount = 0;
        const std::optional<QVector<TCalPoint>> written = DeviceTable();
        if (!written)
            return;
        for (const TablePointDifference& p : CompareTables(*written, *plan.Table))
            mismatches.append(tr("Точка таблицы %1 не совпадает с файлом: в приборе %2, в файле %3.")
                                  .arg(p.Index + 1)
                                  .arg(p.DeviceText, p.FileText));
    }
    for (const QString& line : mismatches)
        window_->AddLogLine(rkError, line);
    if (!mismatches.isEmpty()) {
        const QString verdict = tr("Восстановление не удалось: прибор хранит не то, что записано.");
        window_->AddLogLine(rkError, verdict);
        QMessageBox::critical(window_, caption, verdict + QStringLiteral("\n\n") + mismatches.join(QLatin1Char('\n')));
        return;
    }
    window_->AddLogLine(rkSuccess, tr("Значения прибора считаны после записи и совпадают с файлом."));
}

std::optional<Snapshot> SnapshotActions::ReadAsLeft(const QString& caption)
{
    if (!DeviceReady(caption))
        return std::nullopt;
    DeviceSession& session = window_->Session();
    bool tableFailed = false;
    if (RunOperation(opDownload).Ok()) {
        if (HasCalTable(session.Catalogue())) {
            session.CalTable().CalReadCount = 0;   // the table too, as the device holds it now
            DeviceTable(&tableFailed);
        }
        if (!tableFailed)
            return SnapshotOfSession(session, QString());
    }
    QMessageBox::critical(window_, caption, tr("Прибор не считан после работ; отчет не построен."));
    return std::nullopt;
}

QStringList SnapshotActions::LogLines() const
{
    QStringList lines;
    for (QTextBlock block = window_->RELog->document()->begin(); block.isValid(); block = block.next())
        if (!block.text().isEmpty())
            lines.append(block.text());
    return lines;
}

void SnapshotActions::ReportExecute()
{
    const QString caption = tr("Отчет");
    DeviceSession& session = window_->Session();
    const bool found = session.Identity().Found;

    QMessageBox source(QMessageBox::Question, caption, tr("Состояние прибора до работ («как найдено»):"),
        QMessageBox::NoButton, window_);
    QPushButton* fromFile = source.addButton(tr("Из файла…"), QMessageBox::AcceptRole);
    QPushButton* current = source.addButton(tr("Текущие значения"), QMessageBox::AcceptRole);
    source.addButton(tr("Отмена"), QMessageBox::RejectRole);
    current->setEnabled(found);
    source.setDefaultButton(fromFile);
    source.exec();

    ReportInput input;
    if (source.clickedButton() == fromFile) {
        std::optional<Snapshot> file = ChooseSnapshot(caption);
        if (!file)
            return;
        input.AsFound = *file;
        if (found) {
            // "After the work" is what the device holds at its end: read now, not the values last shown.
            std::optional<Snapshot> left = ReadAsLeft(caption);
            if (!left)
                return;
            input.AsLeft = *left;
        }
    } else if (source.clickedButton() == current && found) {
        input.AsFound = SnapshotOfSession(session, QString());
    } else {
        return;
    }
    const QString mismatch = ReportDeviceMismatch(input);
    if (!mismatch.isEmpty()
        && !AskYesNo(window_, caption, tr("%1\n\nПостроить отчет о двух разных приборах?").arg(mismatch),
            QMessageBox::Warning, QMessageBox::No))
        return;
    if (!AskNote(caption, input.Operator))
        return;
    input.EventLog = LogLines();
    const QString path = snapshotgui::ChooseFile(window_, caption,
        SuggestedName(session, QStringLiteral("report"), QStringLiteral("pdf")),
        tr("Документ PDF (*.pdf);;Страница HTML (*.html *.htm)"), snapshotgui::FileUse::Save);
    if (path.isEmpty() || !MayReplace(caption, path))
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    const QString html = BuildReportHtml(input);
    QString error;
    bool written = false;
    if (suffix == QLatin1String("pdf")) {
        written = WriteReportPdf(html, path, &error);
    } else if (suffix == QLatin1String("html") || suffix == QLatin1String("htm")) {
        written = SaveFileChecked(path, html.toUtf8(), &error);
    } else {
        error = tr("укажите имя файла с расширением .pdf или .html");
    }
    if (!written) {
        QMessageBox::critical(window_, caption, tr("Не удалось сохранить отчет в файл %1: %2").arg(path, error));
        return;
    }
    window_->AddLogLine(rkSuccess, tr("Отчет сохранен в файл %1.").arg(path));
}
