#pragma once
// The devices a scan of the loop found: the user picks the one the window talks to.
#include "worker/ExchangeResult.h"

#include <QDialog>
#include <QVector>

class QTreeWidget;

class TFDeviceList : public QDialog {
    Q_OBJECT
public:
    // `current`: the polling address of the device chosen before (selected again), -1 for none;
    // `currentBehind`: the index of the sub-device chosen behind it, -1 for the device itself.
    TFDeviceList(
        const QVector<hart::FoundDevice>& devices, int current, QWidget* parent = nullptr, int currentBehind = -1);

    // The device selected; null when the list is empty.
    const hart::FoundDevice* Chosen() const;
    QTreeWidget* List() const { return list_; }

private:
    QVector<hart::FoundDevice> devices_;
    QTreeWidget* list_;
};
