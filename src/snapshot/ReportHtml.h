#pragma once
// The service report as one HTML page: identity, parameters as found and as left, the calibration
// table with its curve, date, operator and a signature line, and the event log as an appendix.
#include "snapshot/Snapshot.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct ReportInput {
    Snapshot AsFound;
    std::optional<Snapshot> AsLeft;   // read from the device at the end of the work; none: as found only
    QStringList EventLog;   // the event log's lines as shown
    QString Operator;
    QDateTime Date = QDateTime::currentDateTime();
};

QString BuildReportHtml(const ReportInput& input);

// Anchors of the page: the last section, which is printed on the page of the signature when the
// two fit on one, and the signature block.
inline constexpr char SignedPartAnchor[] = "signed-part";
inline constexpr char SignatureAnchor[] = "signature";

// Why the two snapshots are not one device's (another long address); empty when they are, or
// when there is no as-left snapshot. A report of two devices is made only when the user insists.
QString ReportDeviceMismatch(const ReportInput& input);

// A log line as a customer may read it: each path on the engineer's machine cut to its file name
// ("/home/ivanov/отчеты/a.json" to "a.json").
QString WithoutLocalPaths(const QString& line);

// The as-left entry is a changed configuration value: configuration only, by bits and unit.
bool ConfigurationChanged(const SnapshotEntry& found, const SnapshotEntry* left);
