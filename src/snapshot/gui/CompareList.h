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

    // `source`: the file's name; `warnings`: what the compatibility check said.
    void Show(const QString& source, const QVector<ValueDifference>& differences, const QStringList& warnings);
    QTreeWidget* List() const { return list_; }
    QLabel* Summary() const { return summary_; }

private:
    QLabel* summary_;
    QTreeWidget* list_;
};
