#include "snapshot/gui/ReportPdf.h"

#include "platform/CheckedSave.h"
#include "snapshot/ReportHtml.h"

#include <QCoreApplication>
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTextOption>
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
constexpr qreal MarginMm = 15;

// The first block holding an anchor of that name.
QTextBlock AnchorBlock(const QTextDocument& doc, const char* name)
{
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(QLatin1String(name)))
                return block;
    return QTextBlock();
}

int PageOf(const QTextDocument& doc, const QTextBlock& block, bool bottom)
{
    const QRectF place = doc.documentLayout()->blockBoundingRect(block);
    return int((bottom ? place.bottom() - 1 : place.top()) / doc.pageSize().height());
}

// A page break that would part the signature from the section it signs goes before the section,
// when the two fit on one page: nothing else keeps paragraphs together in Qt's rich text.
void KeepSignatureWithItsPart(QTextDocument& doc)
{
    const QTextBlock part = AnchorBlock(doc, SignedPartAnchor);
    const QTextBlock signature = AnchorBlock(doc, SignatureAnchor);
    if (!part.isValid() || !signature.isValid())
        return;
    const int first = PageOf(doc, part, false);
    const int last = PageOf(doc, signature, true);
    const QRectF top = doc.documentLayout()->blockBoundingRect(part);
    const QRectF end = doc.documentLayout()->blockBoundingRect(signature);
    if (first == last || end.bottom() - top.top() > doc.pageSize().height() * 0.9)
        return;
    QTextCursor cursor(part);
    QTextBlockFormat format = part.blockFormat();
    format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
}
}   // namespace

void LayOutReport(const QString& html, QTextDocument& doc)
{
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const qreal margin = MarginMm * 72.0 / 25.4;
    doc.setPageSize(QSizeF(a4.width() - 2 * margin, a4.height() - 2 * margin));
    doc.setHtml(ReplaceSvgWithImages(html, doc));
    // The rich-text engine also breaks at a point inside a number ("7." and "5000"): a cell of one
    // word (a code, a value, a unit) keeps its line whole, and its column takes the room.
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        if (!cursor.currentTable() || block.text().contains(QLatin1Char(' ')))
            continue;
        QTextBlockFormat format = block.blockFormat();
        format.setNonBreakableLines(true);
        cursor.setBlockFormat(format);
    }
    KeepSignatureWithItsPart(doc);
}

bool WriteReportPdf(const QString& html, const QString& path, QString* error)
{
    // Rendered in memory first, so that the file goes through the same checked save as every other.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(MarginMm, MarginMm, MarginMm, MarginMm), QPageLayout::Millimeter);
        writer.setTitle(QCoreApplication::translate("ReportHtml", "Отчет о настройке прибора"));
        writer.setCreator(QStringLiteral("hartconf " HART_VERSION));
        QTextDocument doc;
        LayOutReport(html, doc);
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
