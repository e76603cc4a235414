// "Подключение → Подустройства...": the devices an I/O system has behind it, and the one chosen.
#include "ui/gui/TFHART.h"

#include "hartip/PortLine.h"
#include "hartip/SubDeviceScan.h"
#include "worker/FindThread.h"
#include "worker/gui/TFWait.h"

#include <QInputDialog>

namespace {

// A worker whose operation is the listing.
class SubDeviceListing : public FindThread {
public:
    SubDeviceListing(
        LineTransport* line, SessionFrontEnd* main, ExchangeObserver* progress, QVector<hart::ip::SubDevice>* rows)
        : FindThread(line, main, progress)
        , rows_(rows)
    {
    }

protected:
    void RunOperation(int32_t) override
    {
        QVector<hart::ip::SubDevice> found;
        const bool listed = hart::ip::ListSubDevices(*this, found);
        Synchronize([&] { *rows_ = listed ? found : QVector<hart::ip::SubDevice>(); });
    }

private:
    QVector<hart::ip::SubDevice>* rows_;
};

QString RowText(const hart::ip::SubDevice& s)
{
    const auto address = s.Address();
    const QString hex = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(address.data()), 5).toHex());
    if (s.Index == 0)
        return QCoreApplication::translate("TFHART", "Система ввода-вывода: %1 (%2)").arg(s.LongTag, hex);
    return QCoreApplication::translate("TFHART", "%1: %2 (%3), карта %4, канал %5")
        .arg(s.Index)
        .arg(s.LongTag, hex)
        .arg(s.Card)
        .arg(s.Channel);
}

}   // namespace

void TFHART::SubDevicesExecute()
{
    TFWait* wait = Wait();
    // The listing asks the I/O system itself.
    wait->Line().UseSubDevice(std::nullopt);
    loopLine_->UseSubDevice(std::nullopt);
    QVector<hart::ip::SubDevice> rows;
    wait->SetWorkerFactory([&rows](LineTransport* line, SessionFrontEnd* main, ExchangeObserver* progress) {
        return new SubDeviceListing(line, main, progress, &rows);
    });
    wait->SetOperation(opDeviceFound);
    wait->exec();
    wait->SetWorkerFactory({});
    if (rows.size() <= 1) {
        if (!rows.isEmpty())
            AddLogLine(rkError, tr("За системой ввода-вывода нет устройств."));
        return;
    }
    ChooseSubDevice(rows, false);
}

bool TFHART::ChooseSubDevice(const QVector<hart::ip::SubDevice>& rows, bool searchFollows)
{
    QStringList items;
    for (const hart::ip::SubDevice& s : rows)
        items << RowText(s);
    bool chosen = false;
    const QString choice
        = QInputDialog::getItem(this, tr("Подустройства"), tr("Устройство для обмена:"), items, 1, false, &chosen);
    const int index = int(items.indexOf(choice));
    if (!chosen || index < 0)
        return false;
    TFWait* wait = Wait();
    if (index == 0) {
        wait->Line().UseSubDevice(std::nullopt);
        loopLine_->UseSubDevice(std::nullopt);
        AddLogLine(rkInfo, tr("Обмен идет с системой ввода-вывода."));
        return true;
    }
    const hart::ip::SubDevice& s = rows[index];
    SubDeviceLine::Route route;
    route.IoSystem = rows[0].Address();
    route.Card = uint8_t(s.Card);
    route.Channel = uint8_t(s.Channel);
    route.Device = s.Address();
    route.Index = s.Index;
    wait->Line().UseSubDevice(route);
    loopLine_->UseSubDevice(route);
    if (searchFollows)
        AddLogLine(rkInfo, tr("Выбрано подустройство %1 (%2).").arg(s.Index).arg(s.LongTag));
    else
        AddLogLine(
            rkInfo, tr("Выбрано подустройство %1 (%2); найдите его поиском устройства.").arg(s.Index).arg(s.LongTag));
    return true;
}
