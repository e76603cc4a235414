#pragma once
// The calibration table as a curve: level against timer code, in the grid's row order. A device
// maps a code to a level through a table that rises in both; a point that does not is marked.
#include <QList>
#include <QString>
#include <QVector>
#include <cstdint>
#include <optional>

struct CalCurvePoint {
    int Row = 0;   // grid row, 1 for the first point
    double Level = 0.0;
    int64_t Code = 0;
    bool Bad = false;   // its level or its code does not rise over the point before it
};

struct CalCurve {
    QVector<CalCurvePoint> Points;   // only rows with a level and a nonzero code, in row order
    QList<int> BadRows;

    // The level a code maps to by the table, between two neighbouring points of the grid;
    // nullopt outside the table or where it does not rise.
    std::optional<double> LevelAtCode(int64_t code) const;
};

// From the grid's texts (level, code) of rows 1..n: the level in the user's notation, the code an
// integer; rows whose texts do not convert, or whose code is 0 (not measured yet), are not drawn.
CalCurve CalCurveFromRows(const QVector<QPair<QString, QString>>& rows);

// "3, 5, 7": the rows a message lists.
QString CalCurveRowList(const QList<int>& rows);
