#include "snapshot/ReportHtml.h"

#include "caltable/CalLevelText.h"
#include "snapshot/CalCurveSvg.h"
#include "snapshot/SnapshotCompare.h"

#include <QLocale>

namespace {
QString Esc(const QString& text) { return text.toHtmlEscaped(); }

QString Row(const QString& caption, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(Esc(caption), Esc(value));
}

QString IdentitySection(const SnapshotIdentity& id)
{
    QString html = QStringLiteral("<h2>Прибор</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    html += Row(QStringLiteral("Код производителя"), QString::number(id.Manufacturer));
    html += Row(QStringLiteral("Тип прибора"), QString::number(id.DeviceType));
    html += Row(QStringLiteral("Версия протокола"), QStringLiteral("HART Revision %1").arg(id.HartRevision));
    html += Row(QStringLiteral("Версия команд прибора"), QString::number(id.CommandRevision));
    html += Row(QStringLiteral("Версия программы"), QString::number(id.SoftwareRevision));
    html += Row(QStringLiteral("Версия модулей"), QString::number(id.HardwareRevision));
    html += Row(QStringLiteral("Заводской номер"), id.SerialNumber);
    html += Row(QStringLiteral("Полный адрес"), id.LongAddress);
    html += Row(QStringLiteral("Короткий адрес"), QString::number(id.PollingAddress));
    html += Row(QStringLiteral("Дата"), id.Date);
    html += Row(QStringLiteral("Тэг"), id.Tag.trimmed());
    html += Row(QStringLiteral("Описание"), id.Descriptor.trimmed());
    html += Row(QStringLiteral("Заметки"), id.Message.trimmed());
    return html + QStringLiteral("</table>");
}

QString ParameterSection(const Snapshot& found, const std::optional<Snapshot>& left)
{
    QString html = QStringLiteral("<h2>Параметры</h2><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                  "<tr><th>Код</th><th>Параметр</th><th>Ед. изм.</th><th>До работ</th>");
    if (left)
        html += QStringLiteral("<th>После работ</th><th></th>");
    html += QStringLiteral("</tr>");
    int changed = 0;
    for (const SnapshotEntry& e : found.Entries) {
        const SnapshotEntry* after = left ? left->Find(e.Code) : nullptr;
        const QString leftText = after ? after->ValueText : QStringLiteral("нет");
        const bool differs = left && e.Group != MeasuredGroup && leftText != e.ValueText;
        changed += differs;
        html += differs ? QStringLiteral("<tr style=\"background-color:#fff2b3; font-weight:bold\">")
                        : QStringLiteral("<tr>");
        html += QStringLiteral("<td>0x%1</td><td>%2</td><td>%3</td><td>%4</td>")
                    .arg(e.Code, 2, 16, QLatin1Char('0')).arg(Esc(e.Name), Esc(e.UnitText), Esc(e.ValueText));
        if (left)
            html += QStringLiteral("<td>%1</td><td>%2</td>")
                        .arg(Esc(leftText), differs ? QStringLiteral("изменено") : QString());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (left)
        html += QStringLiteral("<p>Изменено параметров: %1.</p>").arg(changed);
    return html;
}

QString TableSection(const Snapshot& s)
{
    QString html = QStringLiteral("<h2>Калибровочная таблица</h2>");
    if (!s.CalTable || s.CalTable->isEmpty())
        return html + QStringLiteral("<p>Таблица не считывалась.</p>");
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                           "<tr><th>№</th><th>Уровень, м</th><th>Код</th></tr>");
    for (int i = 0; i < s.CalTable->size(); ++i)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
                    .arg(i + 1).arg(Esc(CalLevelText(s.CalTable->at(i).Level))).arg(s.CalTable->at(i).Code);
    html += QStringLiteral("</table>");
    const QString svg = CalCurveSvg(*s.CalTable);
    if (!svg.isEmpty())
        html += QStringLiteral("<p>") + svg + QStringLiteral("</p>");
    return html;
}

QString LogSection(const QStringList& lines)
{
    QString html = QStringLiteral("<h2>Журнал событий</h2>");
    if (lines.isEmpty())
        return html + QStringLiteral("<p>Журнал пуст.</p>");
    html += QStringLiteral("<p style=\"font-family:monospace\">");
    QStringList escaped;
    for (const QString& l : lines)
        escaped.append(Esc(l));
    return html + escaped.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
}
}

QString BuildReportHtml(const ReportInput& in)
{
    const Snapshot& last = in.AsLeft ? *in.AsLeft : in.AsFound;
    const QString date = in.Date.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"ru\"><head><meta charset=\"utf-8\"/>"
                                  "<title>Отчет о настройке прибора</title></head><body>");
    html += QStringLiteral("<h1>Отчет о настройке прибора</h1>");
    html += QStringLiteral("<p>Дата: %1<br/>Снимок до работ: %2").arg(Esc(date), Esc(in.AsFound.Taken.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    if (in.AsLeft)
        html += QStringLiteral("<br/>Снимок после работ: %1").arg(Esc(in.AsLeft->Taken.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    html += QStringLiteral("<br/>Каталог параметров: %1<br/>Версия программы: %2</p>")
                .arg(Esc(last.CatalogueFile), Esc(last.ProgramVersion));
    html += IdentitySection(last.Identity);
    html += ParameterSection(in.AsFound, in.AsLeft);
    html += TableSection(last);
    html += LogSection(in.EventLog);
    if (!last.Note.isEmpty())
        html += QStringLiteral("<h2>Примечание</h2><p>%1</p>").arg(Esc(last.Note));
    html += QStringLiteral("<p>Исполнитель: %1</p><p>Подпись: ____________________ &nbsp; Дата: %2</p>")
                .arg(Esc(in.Operator), Esc(date));
    return html + QStringLiteral("</body></html>");
}
