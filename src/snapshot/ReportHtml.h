#pragma once
// The service report as one HTML page: identity, parameters as found and as left, the calibration
// table with its curve, the event log, date, operator and a signature line.
#include "snapshot/Snapshot.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct ReportInput {
    Snapshot AsFound;
    std::optional<Snapshot> AsLeft;   // none: the report shows the device as found only
    QStringList EventLog;   // the event log's lines as shown
    QString Operator;
    QDateTime Date = QDateTime::currentDateTime();
};

QString BuildReportHtml(const ReportInput& input);
