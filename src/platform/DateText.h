#pragma once
// Dates as the user reads them: never with a two-digit year. The Russian interface writes
// dd.MM.yyyy; another language writes the locale's short date with the year in four digits.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// The locale's short date format with every two-digit year made four-digit ("M/d/yy" -> "M/d/yyyy").
QString LongYearDateFormat(const QLocale& locale);
// A date in the locale's short format with a four-digit year (a device's date on the identity page).
QString LocaleDateText(const QDate& date);
// A time stamp of the log, the report and the snapshots: dd.MM.yyyy in the Russian interface,
// LocaleDateText otherwise, then the time as `timeFormat` gives it ("HH:mm:ss").
QString StampText(const QDateTime& when, const QString& timeFormat);
// A date a snapshot keeps as dd.MM.yyyy, as the user reads it: unchanged in the Russian interface,
// LocaleDateText otherwise; a text that is no such date stays as it is.
QString ShownStoredDate(const QString& ddMMyyyy);
