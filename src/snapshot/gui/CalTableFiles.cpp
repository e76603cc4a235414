#include "snapshot/gui/CalTableFiles.h"

#include "caltable/CalLevelText.h"
#include "caltable/gui/CalTablePage.h"
#include "catalogue/ValueFormats.h"
#include "snapshot/CalTableCsv.h"
#include "snapshot/gui/FileChooser.h"
#include "worker/Operation.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace {
QString CsvFilter()
{
    return QCoreApplication::translate("CalTableFiles", "Таблица CSV (*.csv);;Все файлы (*)");
}
}   // namespace

CalTableFiles::CalTableFiles(CalTablePage* page)
    : QObject(page)
    , page_(page)
    , export_(new QPushButton(tr("Экспорт таблицы…"), page))
    , import_(new QPushButton(tr("Импорт таблицы…"), page))
{
    setObjectName(QStringLiteral("CalTableFiles"));
    export_->setObjectName(QStringLiteral("btnExportTable"));
    import_->setObjectName(QStringLiteral("btnImportTable"));
    // Below the page's own buttons, in the column beside the grid.
    if (auto* column = page->findChild<QBoxLayout*>(QStringLiteral("runColumn"))) {
        int at = column->count();
        while (at > 0 && column->itemAt(at - 1)->spacerItem())
            --at;
        column->insertWidget(at, export_);
        column->insertWidget(at + 1, import_);
    }
    connect(export_, &QPushButton::clicked, this, &CalTableFiles::ExportExecute);
    connect(import_, &QPushButton::clicked, this, &CalTableFiles::ImportExecute);
}

void CalTableFiles::Log(int kind, const QString& text) const
{
    if (page_->onLogLine)
        page_->onLogLine(kind, text);
}

void CalTableFiles::ExportExecute()
{
    const QString caption = tr("Экспорт таблицы");
    QVector<TCalPoint> points;
    for (int row = 1; row < page_->CalGridRowCount(); ++row) {
        TCalPoint point;
        bool ok = ParseFloat(page_->CalGridCell(row, 1), point.Level);
        if (ok) {
            try {
                point.Code = ParseInteger(page_->CalGridCell(row, 2));
            } catch (const ConversionError&) {
                ok = false;
            }
        }
        if (!ok) {
            QMessageBox::warning(
                page_, caption, tr("Точка %1 таблицы не заполнена или содержит некорректное значение.").arg(row));
            return;
        }
        points.append(point);
    }
    if (points.isEmpty()) {
        QMessageBox::warning(page_, caption, tr("Таблица пуста."));
        return;
    }
    const QString path = snapshotgui::ChooseFile(
        page_, caption, QDir::home().filePath(QStringLiteral("caltable.csv")), CsvFilter(), snapshotgui::FileUse::Save);
    if (path.isEmpty())
        return;
    QString error;
    if (!SaveCalTableCsv(path, points, &error)) {
        QMessageBox::critical(page_, caption, tr("Не удалось сохранить файл %1: %2").arg(path, error));
        return;
    }
    Log(rkSuccess, tr("Таблица сохранена в файл %1.").arg(path));
}

void CalTableFiles::ImportExecute()
{
    const QString caption = tr("Импорт таблицы");
    if (page_->loopRunning && page_->loopRunning()) {
        QMessageBox::warning(page_, caption, tr("Остановите калибровку."));
        return;
    }
    const QString path
        = snapshotgui::ChooseFile(page_, caption, QDir::homePath(), CsvFilter(), snapshotgui::FileUse::Open);
    if (path.isEmpty())
        return;
    // The whole file is checked before the grid changes.
    QString error;
    const std::optional<QVector<TCalPoint>> points = LoadCalTableCsv(path, &error);
    if (!points) {
        QMessageBox::warning(page_, caption, tr("Файл %1 не загружен: %2").arg(path, error));
        return;
    }
    if (!page_->ConfirmDiscard(caption))
        return;
    page_->SetCalGridRowCount(points->size() + 1);
    for (int i = 0; i < points->size(); ++i) {
        page_->SetCalGridCell(i + 1, 0, QString::number(i + 1));
        page_->SetCalGridCell(i + 1, 1, CalLevelText(points->at(i).Level));
        page_->SetCalGridCell(i + 1, 2, QString::number(points->at(i).Code));
    }
    page_->MarkTableEdited();
    Log(rkInfo, tr("Таблица загружена из файла %1; запись в прибор: «Записать таблицу».").arg(path));
}
