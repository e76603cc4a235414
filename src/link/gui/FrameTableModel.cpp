#include "link/gui/FrameTableModel.h"

#include <QBrush>
#include <QColor>

QVariant FrameTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const FrameRow& row = rows_[index.row()];
    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case Time: return row.TimeMs;
        case Direction: return row.Direction;
        case Delimiter: return row.Delimiter;
        case Address: return row.Address;
        case Command: return row.Command;
        case ByteCount: return row.ByteCount;
        case Status: return row.Status;
        case Data: return row.Data;
        case Decoded: return row.Decoded;
        case Note: return row.Note;
        default: return {};
        }
    }
    if (role == Qt::ForegroundRole) {
        const auto kind = events_[index.row()].What;
        if (kind == TraceEvent::Kind::Dropped)
            return QBrush(QColor(Qt::red));
        if (kind == TraceEvent::Kind::Retry)
            return QBrush(QColor(Qt::darkYellow));
    }
    return {};
}

QVariant FrameTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    static const char* const titles[ColumnCount] = {QT_TR_NOOP("Время, мс"), QT_TR_NOOP("Напр."),
        QT_TR_NOOP("Разделитель"), QT_TR_NOOP("Адрес"), QT_TR_NOOP("Команда"), QT_TR_NOOP("Байт"), QT_TR_NOOP("Статус"),
        QT_TR_NOOP("Данные"), QT_TR_NOOP("Значения"), QT_TR_NOOP("Примечание")};
    return section >= 0 && section < ColumnCount ? tr(titles[section]) : QVariant();
}

void FrameTableModel::Update(const QList<TraceEvent>& events)
{
    const bool continues = events.size() >= events_.size() && !events_.isEmpty() && !events.isEmpty()
        && events.first().UtcUs == events_.first().UtcUs;
    if (!continues) {
        beginResetModel();
        events_ = events;
        startUs_ = events.isEmpty() ? 0 : events.first().UtcUs;
        rows_.clear();
        for (const TraceEvent& e : events_)
            rows_.append(DescribeEvent(e, startUs_));
        endResetModel();
        return;
    }
    if (events.size() == events_.size())
        return;
    const int first = int(events_.size());
    beginInsertRows({}, first, int(events.size()) - 1);
    events_ = events;
    for (int i = first; i < events_.size(); ++i)
        rows_.append(DescribeEvent(events_[i], startUs_));
    endInsertRows();
}
