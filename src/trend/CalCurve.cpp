#include "trend/CalCurve.h"

#include "catalogue/ValueFormats.h"

#include <QStringList>

CalCurve CalCurveFromRows(const QVector<QPair<QString, QString>>& rows)
{
    CalCurve curve;
    for (int i = 0; i < rows.size(); ++i) {
        float level = 0.0f;
        if (!ParseFloat(rows.at(i).first, level))
            continue;
        int64_t code = 0;
        try {
            code = ParseInteger(rows.at(i).second);
        } catch (const ConversionError&) {
            continue;
        }
        if (code == 0)
            continue;
        CalCurvePoint point {i + 1, double(level), code, false};
        if (!curve.Points.isEmpty()) {
            const CalCurvePoint& before = curve.Points.last();
            point.Bad = !(point.Level > before.Level) || !(point.Code > before.Code);
        }
        if (point.Bad)
            curve.BadRows.append(point.Row);
        curve.Points.append(point);
    }
    return curve;
}

std::optional<double> CalCurve::LevelAtCode(int64_t code) const
{
    for (int i = 0; i + 1 < Points.size(); ++i) {
        const CalCurvePoint& a = Points.at(i);
        const CalCurvePoint& b = Points.at(i + 1);
        if (b.Bad || code < a.Code || code > b.Code)
            continue;
        return a.Level + (b.Level - a.Level) * double(code - a.Code) / double(b.Code - a.Code);
    }
    return std::nullopt;
}

QString CalCurveRowList(const QList<int>& rows)
{
    QStringList texts;
    for (int row : rows)
        texts << QString::number(row);
    return texts.join(QStringLiteral(", "));
}
