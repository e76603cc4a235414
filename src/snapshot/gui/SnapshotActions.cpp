#include "snapshot/gui/SnapshotActions.h"

#include "catalogue/ValueFormats.h"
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
    if (path.isEmpty())
        return;
    QString error;
    if (!SaveSnapshot(path, SnapshotOfSession(session, note), &error)) {
        window_->AddLogLine(rkError, tr("Конфигурация не сохранена в файл %1: %2").arg(path, error));
        QMessageBox::critical(window_, caption, tr("Не удалось сохранить файл %1: %2").arg(path, error));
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
    const QVector<ValueDifference> differences = CompareWithSnapshot(window_->Session().Catalogue(), *file);
    QVector<uint8_t> codes;
    for (const ValueDifference& d : differences)
        codes.append(d.Code);
    MarkRows(codes);
    window_->PageControl1->setCurrentWidget(window_->TabSheet2);   // the marked rows beside the list
    if (!list_)
        list_ = new CompareList(window_);
    QStringList notes = c.Refusals + c.Warnings;
    list_->Show(path, differences, notes);
}

void SnapshotActions::RestoreExecute()
{
    const QString caption = tr("Восстановление из файла");
    const std::optional<Snapshot> file = ChooseSnapshotForDevice(caption);
    if (!file)
        return;
    const RestorePlan plan = PlanRestore(window_->Session().Catalogue(), *file);
    if (plan.Rows.isEmpty()) {
        QMessageBox::information(window_, caption, tr("Настраиваемые параметры прибора совпадают с файлом."));
        return;
    }
    // An access level or a lock that refuses the write is said before anything changes on the page.
    const QStringList obstacles
        = QStringList({plan.AccessText, plan.LockText}).filter(QRegularExpression(QStringLiteral(".")));
    if (!obstacles.isEmpty())
        QMessageBox::warning(window_, caption, obstacles.join(QStringLiteral("\n\n")));

    // Exactly the rows of the plan are checked, each with the file's text.
    window_->PageControl1->setCurrentWidget(window_->TabSheet2);
    ParamPage* page = window_->ParamPageWidget();
    QStringList lines;
    for (int row = 0; row < page->RowCount(); ++row) {
        const uint8_t code = RowCode(page->Row(row));
        const auto planned
            = std::find_if(plan.Rows.begin(), plan.Rows.end(), [code](const RestoreRow& r) { return r.Code == code; });
        if (planned == plan.Rows.end()) {
            page->SetRowChecked(row, false);
            continue;
        }
        lines.append(QStringLiteral("%1: %2 → %3%4")
                         .arg(planned->Name, page->Row(row).ValueText, planned->Text,
                             planned->Exact ? QString() : tr(" (приближенно)")));
        page->RowItem(row)->setText(ParamPage::ColValue, planned->Text);
        page->SetRowChecked(row, true);
    }
    page->RefreshParamPage();   // unchecked rows show the device's values again

    const QString question = tr("Записать в прибор параметры из файла (%1)?\n\n%2")
                                 .arg(plan.Rows.size())
                                 .arg(lines.join(QLatin1Char('\n')));
    if (!AskYesNo(window_, caption, question, QMessageBox::Question, QMessageBox::No))
        return;   // the rows stay checked: F4 writes them later
    window_->Wait()->SetOperation(opUpload, [this](FindThread& worker) { worker.SetWritePlan(window_->WritePlan()); });
    window_->Wait()->exec();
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
        if (found)
            input.AsLeft = SnapshotOfSession(session, QString());   // what the device holds now
    } else if (source.clickedButton() == current && found) {
        input.AsFound = SnapshotOfSession(session, QString());
    } else {
        return;
    }
    if (!AskNote(caption, input.Operator))
        return;
    input.EventLog = LogLines();
    const QString path = snapshotgui::ChooseFile(window_, caption,
        SuggestedName(session, QStringLiteral("report"), QStringLiteral("pdf")),
        tr("Документ PDF (*.pdf);;Страница HTML (*.html *.htm)"), snapshotgui::FileUse::Save);
    if (path.isEmpty())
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
