#include "caltable/CalRunTally.h"

#include <QCoreApplication>
#include <QStringList>

void CalRunTally::Start(int points)
{
    active_ = true;
    points_ = points;
    taken_.clear();
    silent_ = false;
    failure_ = CalRunEnd::Stopped;
}

void CalRunTally::Take(int row)
{
    if (row >= 1 && row <= points_)
        taken_.insert(row);
}

void CalRunTally::Resize(int points)
{
    points_ = points;
    for (auto it = taken_.begin(); it != taken_.end();)
        it = *it > points_ ? taken_.erase(it) : std::next(it);
}

void CalRunTally::Note(const hart::ExchangeEvent& event)
{
    switch (hart::OutcomeOf(event)) {
    case hart::Outcome::NoReply: silent_ = true; break;
    case hart::Outcome::PortFailure:
        if (failure_ == CalRunEnd::Stopped)
            failure_ = CalRunEnd::LineFailed;
        break;
    case hart::Outcome::Error:
        if (failure_ == CalRunEnd::Stopped)
            failure_ = CalRunEnd::Failed;
        break;
    default: break;
    }
    if (event.Type == hart::EventType::MinimaSaved)
        silent_ = false;
}

CalRunEnd CalRunTally::End() const
{
    if (failure_ != CalRunEnd::Stopped)
        return failure_;
    return silent_ ? CalRunEnd::DeviceSilent : CalRunEnd::Stopped;
}

QString CalRunSummaryText(CalRunEnd end, int withCode, int points)
{
    QString head;
    switch (end) {
    case CalRunEnd::Stopped:
        head = QCoreApplication::translate("CalRunTally", "Калибровка остановлена: коды есть в %1 из %2 точек.");
        break;
    case CalRunEnd::DeviceSilent:
        head = QCoreApplication::translate(
            "CalRunTally", "Калибровка остановлена, прибор не отвечает: коды есть в %1 из %2 точек.");
        break;
    case CalRunEnd::LineFailed:
        head = QCoreApplication::translate(
            "CalRunTally", "Калибровка прервана, порт не работает: коды есть в %1 из %2 точек.");
        break;
    case CalRunEnd::Failed:
        head = QCoreApplication::translate("CalRunTally", "Калибровка прервана ошибкой: коды есть в %1 из %2 точек.");
        break;
    }
    QStringList parts {head.arg(withCode).arg(points)};
    const bool complete = points > 0 && withCode >= points;
    if (!complete)
        parts << QCoreApplication::translate(
            "CalRunTally", "Таблица не заполнена; снятые коды остались на странице, таблица в приборе не изменена.");
    // What to do next: after a failure the line first; then write a full table, or complete it.
    const QString next = complete
        ? QCoreApplication::translate(
            "CalRunTally", "«Записать параметры» (F4) на этой странице запишет таблицу в прибор.")
        : QCoreApplication::translate("CalRunTally",
            "«Запустить» (F5) при отмеченном «Редактировать таблицу» продолжит калибровку с сохранёнными кодами.");
    parts << (end == CalRunEnd::Stopped
            ? QCoreApplication::translate("CalRunTally", "Далее: %1").arg(next)
            : QCoreApplication::translate("CalRunTally", "Далее: проверьте подключение прибора; %1").arg(next));
    return parts.join(QLatin1Char(' '));
}
