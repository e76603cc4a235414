#pragma once
// The calibration table as a file: the snapshot's CSV (the header "level,code", then one point a
// line, the level with a decimal point) or JSON, which also names the device the table came from.
#include "caltable/TCalPoint.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

namespace hart::cli {

struct CalTableFile {
    int DeviceType = -1;   // -1: not recorded (a CSV file)
    int SoftwareRevision = -1;
    QString LongAddress;
    QVector<TCalPoint> Points;
};

QByteArray CalTableCsv(const QVector<TCalPoint>& points);
QByteArray CalTableJson(const CalTableFile& table);
// JSON when the text starts with "{", CSV otherwise. Checks the whole text: 2 to 51 points, finite
// levels, integer codes, levels and codes both increasing. nullopt with a Russian message in `error`.
std::optional<CalTableFile> ParseCalTable(const QByteArray& text, QString* error);

}   // namespace hart::cli
