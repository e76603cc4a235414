#pragma once
// The universal page's values as hartcli prints them: rows of key, caption and value for people
// and CSV, one object for --json. Units by name from the core's unit table.
#include "session/DeviceSession.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

namespace hart::cli {

struct UniversalRow {
    QString Key;   // snake_case, as in the JSON object
    QString Caption;   // in the interface language
    QString Text;   // the value for people
    QString Plain;   // the value for CSV: decimal point, codes as numbers
};

QVector<UniversalRow> UniversalRows(const DeviceSession& session);
QJsonObject UniversalJson(const DeviceSession& session);

}   // namespace hart::cli
