#pragma once
// Prints a report page to an A4 PDF with Qt's own writer.
#include <QString>

class QTextDocument;

// The page laid out as it is printed: A4 less 15 mm margins, in points; lines break only between
// words, so that a long name widens its column instead of being cut inside a word.
void LayOutReport(const QString& html, QTextDocument& doc);

// Inline <svg> pictures are drawn as images; false with a Russian message in *error on failure.
bool WriteReportPdf(const QString& html, const QString& path, QString* error);
