#pragma once
// The calibration curve (level against timer code) as a self-contained SVG picture.
#include "caltable/TCalPoint.h"

#include <QString>
#include <QVector>

// Width and height in SVG user units; the picture is empty (no <svg>) for fewer than two points.
QString CalCurveSvg(const QVector<TCalPoint>& points, int width = 480, int height = 300);
