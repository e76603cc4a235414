#include "snapshot/gui/ReportPdf.h"

#include "platform/CheckedSave.h"

#include <QCoreApplication>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QUrl>

namespace {
// The rich-text engine knows no inline SVG: each picture becomes a document image resource.
QString ReplaceSvgWithImages(const QString& html, QTextDocument& doc)
{
    static const QRegularExpression svgElement(
        QStringLiteral("<svg\\b.*?</svg>"), QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype from = 0;
    int index = 0;
    auto it = svgElement.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(from, m.capturedStart() - from);
        from = m.capturedEnd();
        QSvgRenderer renderer(m.captured().toUtf8());
        if (!renderer.isValid())
            continue;
        const QSize size = renderer.defaultSize();
        QImage image(size * 3, QImage::Format_ARGB32);   // three times the size: sharp when printed
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QUrl name(QStringLiteral("svg-image:%1").arg(index++));
        doc.addResource(QTextDocument::ImageResource, name, image);
        out += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\"/>")
                   .arg(name.toString())
                   .arg(size.width())
                   .arg(size.height());
    }
    return out + html.mid(from);
}
}   // namespace

bool WriteReportPdf(const QString& html, const QString& path, QString* error)
{
    // Rendered in memory first, so that the file goes through the same checked save as every other.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(QCoreApplication::translate("ReportHtml", "Отчет о настройке прибора"));
        writer.setCreator(QStringLiteral("hartconf " HART_VERSION));
        QTextDocument doc;
        doc.setHtml(ReplaceSvgWithImages(html, doc));
        doc.print(&writer);
    }
    QString reason;
    SaveStep step = SaveStep::None;
    if (SaveFileChecked(path, pdf, &reason, &step))
        return true;
    if (error)
        *error = (step == SaveStep::Create
                ? QCoreApplication::translate("ReportPdf", "Не удалось создать файл %1: %2")
                : QCoreApplication::translate("ReportPdf", "Не удалось записать файл %1: %2"))
                     .arg(path, reason);
    return false;
}
