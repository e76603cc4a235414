#pragma once
// The frame monitor's rows, read from the frame recorder.
#include "link/FrameDescription.h"

#include <QAbstractTableModel>
#include <QList>

class FrameTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Time, Direction, Delimiter, Address, Command, ByteCount, Status, Data, Decoded, Note, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : ColumnCount; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Takes what the recorder holds: new events are appended, a trimmed or cleared record reloads.
    void Update(const QList<TraceEvent>& events);
    const QList<TraceEvent>& Events() const { return events_; }

private:
    QList<TraceEvent> events_;
    QList<FrameRow> rows_;
    qint64 startUs_ = 0;
};
