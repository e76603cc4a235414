#include "caltable/CalRunTally.h"

#include <QCoreApplication>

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
    const auto tr = [](const char* text) { return QCoreApplication::translate("CalRunTally", text); };
    QString head;
    switch (end) {
    case CalRunEnd::Stopped: head = tr("Калибровка остановлена: коды есть в %1 из %2 точек."); break;
    case CalRunEnd::DeviceSilent:
        head = tr("Калибровка остановлена, прибор не отвечает: коды есть в %1 из %2 точек.");
        break;
    case CalRunEnd::LineFailed: head = tr("Калибровка прервана, порт не работает: коды есть в %1 из %2 точек."); break;
    case CalRunEnd::Failed: head = tr("Калибровка прервана ошибкой: коды есть в %1 из %2 точек."); break;
    }
    QString text = head.arg(withCode).arg(points);
    const bool complete = points > 0 && withCode >= points;
    if (!complete)
        text += QLatin1Char(' ')
            + tr("Таблица не заполнена; снятые коды остались на странице, таблица в приборе не изменена.");
    if (end != CalRunEnd::Stopped)
        text += QLatin1Char(' ') + tr("Далее: проверьте подключение прибора;");
    else
        text += QLatin1Char(' ') + tr("Далее:");
    text += QLatin1Char(' ')
        + (complete ? tr("«Записать параметры» (F4) на этой странице запишет таблицу в прибор.")
                    : tr("«Запустить» (F5) при отмеченном «Редактировать таблицу» продолжит калибровку "
                         "с сохранёнными кодами."));
    return text;
}
