#include "platform/DateText.h"

#include "platform/InterfaceLanguage.h"

#include <QRegularExpression>

QString LongYearDateFormat(const QLocale& locale)
{
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // A run of y's other than four is a short year (or a single y, which Qt also writes short).
    static const QRegularExpression years(QStringLiteral("y+"));
    return format.replace(years, QStringLiteral("yyyy"));
}

QString LocaleDateText(const QDate& date)
{
    const QLocale locale;
    return locale.toString(date, LongYearDateFormat(locale));
}

QString StampText(const QDateTime& when, const QString& timeFormat)
{
    const QString date
        = InterfaceIsEnglish() ? LocaleDateText(when.date()) : when.toString(QStringLiteral("dd.MM.yyyy"));
    return date + QLatin1Char(' ') + when.toString(timeFormat);
}

QString ShownStoredDate(const QString& ddMMyyyy)
{
    if (!InterfaceIsEnglish())
        return ddMMyyyy;
    const QDate date = QDate::fromString(ddMMyyyy, QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? LocaleDateText(date) : ddMMyyyy;
}
