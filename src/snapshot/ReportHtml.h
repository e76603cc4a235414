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

// Why the two snapshots are not one device's (another long address); empty when they are, or
// when there is no as-left snapshot. A report of two devices is made only when the user insists.
QString ReportDeviceMismatch(const ReportInput& input);

// The as-left entry is a changed configuration value: configuration only, by bits and unit.
bool ConfigurationChanged(const SnapshotEntry& found, const SnapshotEntry* left);
