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
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(tr("Закрыть"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Wide enough for a parameter name and two values in the desktop's font.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 60;
    resize(width, width * 2 / 3);
}

void CompareList::Show(const QString& source, const QVector<ValueDifference>& differences, const QStringList& warnings)
{
    list_->clear();
    for (const ValueDifference& d : differences)
        list_->addTopLevelItem(new QTreeWidgetItem({d.Name, d.DeviceText, d.FileText}));
    QStringList lines = warnings;
    lines.prepend(differences.isEmpty()
            ? tr("Значения прибора совпадают с файлом %1.").arg(QFileInfo(source).fileName())
            : tr("Отличается от файла %1 параметров: %2.").arg(QFileInfo(source).fileName()).arg(differences.size()));
    summary_->setText(lines.join(QLatin1Char('\n')));
    show();
    raise();
}
