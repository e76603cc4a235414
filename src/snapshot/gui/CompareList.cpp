#include "snapshot/gui/CompareList.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CompareList::CompareList(QWidget* parent)
    : QDialog(parent)
    , summary_(new QLabel(this))
    , list_(new QTreeWidget(this))
    , informationCaption_(new QLabel(tr("Для сведения (не сравнивается):"), this))
    , information_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("CompareList"));
    setWindowTitle(tr("Сравнение с файлом"));
    summary_->setWordWrap(true);
    list_->setObjectName(QStringLiteral("LVcompare"));
    list_->setColumnCount(ColumnCount);
    list_->setHeaderLabels({tr("Параметр"), tr("В приборе"), tr("В файле")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(ColDevice, QHeaderView::ResizeToContents);
    list_->header()->setSectionResizeMode(ColFile, QHeaderView::ResizeToContents);
    information_->setObjectName(QStringLiteral("LVinformation"));
    information_->setColumnCount(ColumnCount);
    information_->setHeaderLabels({tr("Параметр"), tr("В приборе"), tr("В файле")});
    information_->setRootIsDecorated(false);
    information_->header()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_, 2);
    layout->addWidget(informationCaption_);
    layout->addWidget(information_, 1);
    layout->addWidget(buttons);
    // Wide enough for a parameter name and two values in the desktop's font.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 60;
    resize(width, width * 2 / 3);
}

void CompareList::Show(const QString& source, const SnapshotComparison& c, const QStringList& warnings)
{
    list_->clear();
    for (const ValueDifference& d : c.Differences)
        list_->addTopLevelItem(new QTreeWidgetItem({d.Name, d.DeviceText, d.FileText}));
    for (const TablePointDifference& p : c.Table)
        list_->addTopLevelItem(
            new QTreeWidgetItem({tr("Точка таблицы %1").arg(p.Index + 1), p.DeviceText, p.FileText}));
    information_->clear();
    for (const InformationRow& i : c.Information)
        information_->addTopLevelItem(new QTreeWidgetItem({i.Name, i.DeviceText, i.FileText}));
    informationCaption_->setVisible(!c.Information.isEmpty());
    information_->setVisible(!c.Information.isEmpty());
    QStringList lines = warnings;
    if (!c.TableNote.isEmpty())
        lines.prepend(c.TableNote);
    lines.prepend(!c.Differs()
            ? tr("Значения прибора совпадают с файлом %1.").arg(QFileInfo(source).fileName())
            : tr("Отличается от файла %1 параметров: %2, точек таблицы: %3.")
                  .arg(QFileInfo(source).fileName())
                  .arg(c.Differences.size())
                  .arg(c.Table.size()));
    summary_->setText(lines.join(QLatin1Char('\n')));
    show();
    raise();
}
