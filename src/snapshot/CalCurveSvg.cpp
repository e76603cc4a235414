#include "snapshot/CalCurveSvg.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace {
QString Num(double v)
{
    return QString::number(v, 'f', 1);
}
}   // namespace

QString CalCurveSvg(const QVector<TCalPoint>& points, int width, int height)
{
    if (points.size() < 2)
        return QString();
    const double margin = 40;
    double minCode = points.first().Code, maxCode = minCode, minLevel = points.first().Level, maxLevel = minLevel;
    for (const TCalPoint& p : points) {
        minCode = std::min(minCode, double(p.Code));
        maxCode = std::max(maxCode, double(p.Code));
        minLevel = std::min(minLevel, double(p.Level));
        maxLevel = std::max(maxLevel, double(p.Level));
    }
    const double codeSpan = maxCode > minCode ? maxCode - minCode : 1;
    const double levelSpan = maxLevel > minLevel ? maxLevel - minLevel : 1;
    auto x = [&](double code) { return margin + (code - minCode) / codeSpan * (width - 2 * margin); };
    auto y = [&](double level) { return height - margin - (level - minLevel) / levelSpan * (height - 2 * margin); };

    QStringList path, dots;
    for (const TCalPoint& p : points) {
        path.append(Num(x(p.Code)) + QLatin1Char(',') + Num(y(p.Level)));
        dots.append(QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"2.5\" fill=\"#1f4e9c\"/>")
                        .arg(Num(x(p.Code)), Num(y(p.Level))));
    }
    const QString left = Num(margin), right = Num(width - margin), top = Num(margin), bottom = Num(height - margin);
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" viewBox=\"0 0 %1 %2\">"
                          "<rect width=\"%1\" height=\"%2\" fill=\"white\"/>"
                          "<polyline points=\"%3,%5 %3,%6 %4,%6\" fill=\"none\" stroke=\"black\"/>"
                          "<polyline points=\"%7\" fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"1.5\"/>%8"
                          "<text x=\"%3\" y=\"%9\" font-size=\"11\">%10</text>"
                          "<text x=\"%4\" y=\"%9\" font-size=\"11\" text-anchor=\"end\">%11</text>"
                          "<text x=\"4\" y=\"%6\" font-size=\"11\">%12</text>"
                          "<text x=\"4\" y=\"%5\" font-size=\"11\">%13</text>"
                          "<text x=\"%14\" y=\"%9\" font-size=\"11\" text-anchor=\"middle\">%15</text>"
                          "<text x=\"4\" y=\"14\" font-size=\"11\">%16</text>"
                          "</svg>")
        .arg(width)
        .arg(height)
        .arg(left, right, top, bottom, path.join(QLatin1Char(' ')), dots.join(QString()), Num(height - margin + 16))
        .arg(QString::number(minCode, 'f', 0), QString::number(maxCode, 'f', 0), QString::number(minLevel, 'f', 3),
            QString::number(maxLevel, 'f', 3), Num(width / 2.0))
        .arg(QCoreApplication::translate("CalCurveSvg", "Код").toHtmlEscaped(),
            QCoreApplication::translate("CalCurveSvg", "Уровень, м").toHtmlEscaped());
}
