#include "snapshot/ReportHtml.h"

#include "caltable/CalLevelText.h"
#include "platform/DateText.h"
#include "session/ReplyDecoders.h"
#include "session/SummaryRows.h"
#include "snapshot/CalCurveSvg.h"
#include "snapshot/SnapshotCompare.h"
#include "snapshot/SnapshotTexts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

namespace {
QString Esc(const QString& text)
{
    return text.toHtmlEscaped();
}
const char* const TableStart = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">";
QString Heading(const QString& text)
{
    return QStringLiteral("<h2>%1</h2>").arg(Esc(text));
}
QString Paragraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(Esc(text));
}
QString Th(const QString& text)
{
    return QStringLiteral("<th>%1</th>").arg(Esc(text));
}

QString Row(const QString& caption, const QString& value)
{
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(Esc(caption), Esc(value));
}

QVector<QPair<int, QString>> IdentityRows(const SnapshotIdentity& id)
{
    // The file names the device by its long address's one-byte codes; a reader of the report
    // wants the whole codes, as the window's summary shows them, which command 0 still carries.
    const auto decoded = hart::decode::DecodeIdentity(
        reinterpret_cast<const uint8_t*>(id.Command0Data.constData()), int(id.Command0Data.size()));
    const int manufacturer = decoded ? decoded->Manufacturer : id.Manufacturer;
    const int deviceType = decoded ? decoded->DeviceType : id.DeviceType;
    return {{0, QString::number(manufacturer)}, {1, QString::number(deviceType)},
        {2, QStringLiteral("HART Revision %1").arg(id.HartRevision)}, {3, QString::number(id.CommandRevision)},
        {4, QString::number(id.SoftwareRevision)}, {5, QString::number(id.HardwareRevision)}, {7, id.SerialNumber},
        {8, id.LongAddress}, {9, QString::number(id.PollingAddress)}, {10, ShownStoredDate(id.Date)}, {11, id.Tag.trimmed()},
        {12, id.Descriptor.trimmed()}, {13, id.Message.trimmed()}};
}

const char* const ChangedRow = "<tr style=\"background-color:#fff2b3; font-weight:bold\">";

// The summary's rows with the snapshot's numbers; the physical interface (row 6) is no part of it.
// With an as-left snapshot both identities stand side by side, the rows that differ marked.
QString IdentitySection(const SnapshotIdentity& found, const std::optional<SnapshotIdentity>& left)
{
    QString html = Heading(QCoreApplication::translate("ReportHtml", "Прибор")) + QLatin1String(TableStart);
    if (left)
        html += QStringLiteral("<tr><th></th>") + Th(QCoreApplication::translate("ReportHtml", "До работ"))
            + Th(QCoreApplication::translate("ReportHtml", "После работ")) + QStringLiteral("</tr>");
    const auto before = IdentityRows(found);
    const auto after = left ? IdentityRows(*left) : before;
    for (int i = 0; i < before.size(); ++i) {
        const auto& [row, value] = before[i];
        if (!left) {
            html += Row(IdentityRowCaption(row), value);
            continue;
        }
        const QString& leftValue = after[i].second;
        html += (leftValue != value ? QLatin1String(ChangedRow) : QLatin1String("<tr>"))
            + QStringLiteral("<td>%1</td><td>%2</td><td>%3</td></tr>")
                  .arg(Esc(IdentityRowCaption(row)), Esc(value), Esc(leftValue));
    }
    return html + QStringLiteral("</table>");
}

QString ParameterSection(const Snapshot& found, const std::optional<Snapshot>& left)
{
    QString html = Heading(QCoreApplication::translate("ReportHtml", "Параметры")) + QLatin1String(TableStart)
        + QStringLiteral("<tr>") + Th(QCoreApplication::translate("ReportHtml", "Код"))
        + Th(QCoreApplication::translate("ReportHtml", "Параметр"))
        + Th(QCoreApplication::translate("ReportHtml", "Ед. изм."))
        + Th(QCoreApplication::translate("ReportHtml", "До работ"));
    if (left)
        html += Th(QCoreApplication::translate("ReportHtml", "После работ")) + QStringLiteral("<th></th>");
    html += QStringLiteral("</tr>");
    int changed = 0;
    const SnapshotTexts foundTexts(found);
    const std::optional<SnapshotTexts> leftTexts = left ? std::optional<SnapshotTexts>(*left) : std::nullopt;
    for (const SnapshotEntry& e : found.Entries) {
        const SnapshotEntry* after = left ? left->Find(e.Code) : nullptr;
        const ShownEntryTexts shown = foundTexts.Of(e);
        const QString leftText = after ? leftTexts->Of(*after).Value : QCoreApplication::translate("ReportHtml", "нет");
        // State and measured values move by themselves: only configuration counts as changed.
        const bool differs = left && ConfigurationChanged(e, after);
        changed += differs;
        html += differs ? QLatin1String(ChangedRow) : QLatin1String("<tr>");
        html += QStringLiteral("<td>0x%1</td><td>%2</td><td>%3</td><td>%4</td>")
                    .arg(e.Code, 2, 16, QLatin1Char('0'))
                    .arg(Esc(shown.Name), Esc(shown.Unit), Esc(shown.Value));
        if (left)
            html += QStringLiteral("<td>%1</td><td>%2</td>")
                        .arg(Esc(leftText),
                            differs ? Esc(QCoreApplication::translate("ReportHtml", "изменено")) : QString());
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    if (left)
        html += Paragraph(QCoreApplication::translate("ReportHtml", "Изменено параметров: %1.").arg(changed));
    return html;
}

// One table with its curve; the points listed in `changed` (from 0) are marked.
QString TableOf(const QVector<TCalPoint>& table, const QVector<int>& changed)
{
    QString html = QLatin1String(TableStart) + QStringLiteral("<tr>")
        + Th(QCoreApplication::translate("ReportHtml", "№"))
        + Th(QCoreApplication::translate("ReportHtml", "Уровень, м"))
        + Th(QCoreApplication::translate("ReportHtml", "Код")) + QStringLiteral("</tr>");
    for (int i = 0; i < table.size(); ++i)
        html += (changed.contains(i) ? QLatin1String(ChangedRow) : QLatin1String("<tr>"))
            + QStringLiteral("<td>%1</td><td>%2</td><td>%3</td></tr>")
                  .arg(i + 1)
                  .arg(Esc(CalLevelText(table.at(i).Level)))
                  .arg(table.at(i).Code);
    html += QStringLiteral("</table>");
    const QString svg = CalCurveSvg(table);
    if (!svg.isEmpty())
        html += QStringLiteral("<p>") + svg + QStringLiteral("</p>");
    return html;
}

bool KeepsTable(const Snapshot& s)
{
    return s.Find(PointCountCode) != nullptr;
}

QString NoTableText(const Snapshot& s)
{
    if (!KeepsTable(s))
        return QCoreApplication::translate("ReportHtml", "Калибровочной таблицы у прибора этого типа нет.");
    return QCoreApplication::translate("ReportHtml", "Таблица не считывалась.");
}

QString TableSection(const Snapshot& found, const std::optional<Snapshot>& left)
{
    // The anchor marks where the part printed with the signature begins.
    QString html = QStringLiteral("<h2><a name=\"%1\"></a>%2</h2>")
                       .arg(QLatin1String(SignedPartAnchor),
                           Esc(QCoreApplication::translate("ReportHtml", "Калибровочная таблица")));
    const auto has = [](const Snapshot& s) { return s.CalTable && !s.CalTable->isEmpty(); };
    if (!left) {
        return html + (has(found) ? TableOf(*found.CalTable, {}) : Paragraph(NoTableText(found)));
    }
    if (!KeepsTable(found) && !KeepsTable(*left))
        return html + Paragraph(NoTableText(*left));
    QVector<int> changed;
    if (has(found) && has(*left))
        for (const TablePointDifference& d : CompareTables(*found.CalTable, *left->CalTable))
            changed.append(d.Index);
    if (has(found) && has(*left) && changed.isEmpty())
        return html + Paragraph(QCoreApplication::translate("ReportHtml", "Таблица не изменилась."))
            + TableOf(*left->CalTable, {});
    html += QStringLiteral("<h3>%1</h3>").arg(Esc(QCoreApplication::translate("ReportHtml", "До работ")));
    html += has(found) ? TableOf(*found.CalTable, changed) : Paragraph(NoTableText(found));
    html += QStringLiteral("<h3>%1</h3>").arg(Esc(QCoreApplication::translate("ReportHtml", "После работ")));
    html += has(*left) ? TableOf(*left->CalTable, changed) : Paragraph(NoTableText(*left));
    if (!changed.isEmpty())
        html += Paragraph(QCoreApplication::translate("ReportHtml", "Изменено точек таблицы: %1.").arg(changed.size()));
    return html;
}

// The raw log follows the signed report as its appendix, on a page of its own.
QString LogAppendix(const QStringList& lines)
{
    QString html = QStringLiteral("<h2 style=\"page-break-before: always\">%1</h2>")
                       .arg(Esc(QCoreApplication::translate("ReportHtml", "Приложение. Журнал событий")));
    if (lines.isEmpty())
        return html + Paragraph(QCoreApplication::translate("ReportHtml", "Журнал пуст."));
    html += QStringLiteral("<p style=\"font-family:monospace\">");
    QStringList escaped;
    for (const QString& l : lines)
        escaped.append(Esc(WithoutLocalPaths(l)));
    return html + escaped.join(QStringLiteral("<br/>")) + QStringLiteral("</p>");
}

// Who did the work, the signature and the date: one table, which a page break does not split.
QString SignatureBlock(const QString& who, const QString& date)
{
    return QStringLiteral(
        "<table cellspacing=\"0\" cellpadding=\"3\" style=\"margin-top:12px\"><tr><td><a name=\"%1\"></a>%2<br/><br/>%3 &nbsp; %4</td></tr></table>")
        .arg(QLatin1String(SignatureAnchor), Esc(QCoreApplication::translate("ReportHtml", "Исполнитель: %1").arg(who)),
            Esc(QCoreApplication::translate("ReportHtml", "Подпись: ____________________")),
            Esc(QCoreApplication::translate("ReportHtml", "Дата: %1").arg(date)));
}
}   // namespace

QString WithoutLocalPaths(const QString& line)
{
    // A path of two or more parts, from the root or the home folder, up to a blank or a quote.
    static const QRegularExpression path(QStringLiteral("(?<![\\w.~/])(?:~/|/)(?:[^\\s/«»\"'<>]+/)+([^\\s/«»\"'<>]*)"));
    QString out = line;
    return out.replace(path, QStringLiteral("\\1"));
}

bool ConfigurationChanged(const SnapshotEntry& found, const SnapshotEntry* left)
{
    if (found.Group != ConfigurationGroup)
        return false;
    if (!left)
        return true;
    if (found.Valid != left->Valid)
        return true;
    return found.Valid && (!SameBits(found.Value, left->Value) || found.UnitCode != left->UnitCode);
}

QString ReportDeviceMismatch(const ReportInput& in)
{
    if (!in.AsLeft || in.AsLeft->Identity.LongAddress == in.AsFound.Identity.LongAddress)
        return QString();
    return QCoreApplication::translate("ReportHtml", "Снимки сняты с разных приборов: полный адрес до работ %1, после работ %2.")
        .arg(in.AsFound.Identity.LongAddress, in.AsLeft->Identity.LongAddress);
}

QString BuildReportHtml(const ReportInput& in)
{
    const Snapshot& last = in.AsLeft ? *in.AsLeft : in.AsFound;
    const QString date = StampText(in.Date, QStringLiteral("HH:mm"));
    const QString title = QCoreApplication::translate("ReportHtml", "Отчет о настройке прибора");
    QString html = QStringLiteral("<!DOCTYPE html><html lang=\"%1\"><head><meta charset=\"utf-8\"/>"
                                  "<title>%2</title></head><body><h1>%2</h1>")
                       .arg(QCoreApplication::translate("ReportHtml", "ru", "language code of the report"), Esc(title));
    html += QStringLiteral("<p>") + Esc(QCoreApplication::translate("ReportHtml", "Дата: %1").arg(date))
        + QStringLiteral("<br/>")
        + Esc(QCoreApplication::translate("ReportHtml", "Снимок до работ: %1")
                  .arg(StampText(in.AsFound.Taken, QStringLiteral("HH:mm:ss"))));
    if (in.AsLeft)
        html += QStringLiteral("<br/>")
            + Esc(QCoreApplication::translate("ReportHtml", "Снимок после работ: %1")
                      .arg(StampText(in.AsLeft->Taken, QStringLiteral("HH:mm:ss"))));
    html += QStringLiteral("<br/>")
        + Esc(QCoreApplication::translate("ReportHtml", "Каталог параметров: %1").arg(last.CatalogueFile))
        + QStringLiteral("<br/>")
        + Esc(QCoreApplication::translate("ReportHtml", "Версия программы: %1").arg(last.ProgramVersion))
        + QStringLiteral("</p>");
    const QString mismatch = ReportDeviceMismatch(in);
    if (!mismatch.isEmpty())
        html += QStringLiteral("<p style=\"color:#c00000; font-weight:bold\">%1</p>").arg(Esc(mismatch));
    html += IdentitySection(in.AsFound.Identity,
        in.AsLeft ? std::optional<SnapshotIdentity>(in.AsLeft->Identity) : std::nullopt);
    html += ParameterSection(in.AsFound, in.AsLeft);
    html += TableSection(in.AsFound, in.AsLeft);
    if (!last.Note.isEmpty())
        html += Heading(QCoreApplication::translate("ReportHtml", "Примечание")) + Paragraph(last.Note);
    // The signature right below what it signs; the log after it, for whoever wants the detail.
    html += SignatureBlock(in.Operator, date);
    html += LogAppendix(in.EventLog);
    return html + QStringLiteral("</body></html>");
}
