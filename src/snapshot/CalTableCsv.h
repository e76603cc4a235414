#pragma once
// Calibration table as a CSV file: the header line "level,code", then one point a line, the level
// with a decimal point whatever the locale, the timer code as a decimal integer.
#include "caltable/TCalPoint.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <optional>

QByteArray CalTableToCsv(const QVector<TCalPoint>& points);
// Checks the whole text before giving anything back: 2 to 51 points, numbers that convert, levels and
// codes both increasing. nullopt with a Russian message naming the line in *error.
std::optional<QVector<TCalPoint>> CalTableFromCsv(const QByteArray& csv, QString* error);

bool SaveCalTableCsv(const QString& path, const QVector<TCalPoint>& points, QString* error);
std::optional<QVector<TCalPoint>> LoadCalTableCsv(const QString& path, QString* error);
