#include "ui/gui/TFDeviceList.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TFDeviceList::TFDeviceList(const QVector<hart::FoundDevice>& devices, int current, QWidget* parent, int currentBehind)
    : QDialog(parent)
    , devices_(devices)
    , list_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("TFDeviceList"));
    setWindowTitle(tr("Устройства на линии"));
    auto* caption = new QLabel(tr("Выберите устройство для работы:"), this);
    list_->setObjectName(QStringLiteral("LVdevices"));
    list_->setHeaderLabels({tr("Адрес"), tr("Тэг"), tr("Производитель"), tr("Тип прибора")});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->header()->setStretchLastSection(true);
    for (const hart::FoundDevice& d : devices_) {
        // A device behind an I/O system: the I/O system's polling address and its index there.
        const int behind = d.Behind ? d.Behind->Index : -1;
        QStringList cells {d.Behind ? QStringLiteral("%1 / %2").arg(d.PollingAddress).arg(behind)   // notr: numbers
                                    : QString::number(d.PollingAddress)};
        if (d.ResponseCode == 0)
            cells << d.Tag << QString::number(d.Manufacturer) << QString::number(d.DeviceType);
        else
            cells << tr("код ошибки %1").arg(d.ResponseCode) << QString() << QString();
        auto* item = new QTreeWidgetItem(cells);
        for (int column = 0; column < cells.size(); ++column)
            if (column != 1)
                item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        if (d.Behind)
            item->setToolTip(0,
                tr("Подустройство %1 системы ввода-вывода по адресу %2; обмен с ним идет через нее.")
                    .arg(behind)
                    .arg(d.PollingAddress));
        list_->addTopLevelItem(item);
        if ((d.PollingAddress == current && behind == currentBehind) || !list_->currentItem())
            list_->setCurrentItem(item);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Выбрать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!devices_.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QTreeWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    // Room for the four columns and a whole tag in the desktop's font.
    const int width = fontMetrics().horizontalAdvance(QLatin1Char('M')) * 40;
    resize(width, width * 2 / 3);
}

const hart::FoundDevice* TFDeviceList::Chosen() const
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || row >= devices_.size())
        return nullptr;
    return &devices_[row];
}
