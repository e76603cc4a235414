#pragma once
// The differences between the device and a snapshot file: name, device value, file value.
#include "snapshot/SnapshotCompare.h"

#include <QDialog>

class QLabel;
class QTreeWidget;

class CompareList : public QDialog {
    Q_OBJECT
public:
    enum Column { ColName = 0, ColDevice, ColFile, ColumnCount };

    explicit CompareList(QWidget* parent = nullptr);

    // `source`: the file's name; `warnings`: what the compatibility check said. The differences
    // and the table's points go into the list; state and identity into the information list.
    void Show(const QString& source, const SnapshotComparison& comparison, const QStringList& warnings);
    QTreeWidget* List() const { return list_; }
    QTreeWidget* InformationList() const { return information_; }
    QLabel* Summary() const { return summary_; }

private:
    QLabel* summary_;
    QTreeWidget* list_;
    QLabel* informationCaption_;
    QTreeWidget* information_;
};
