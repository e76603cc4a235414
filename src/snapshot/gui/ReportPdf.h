#pragma once
// Prints a report page to an A4 PDF with Qt's own writer.
#include <QString>

// Inline <svg> pictures are drawn as images; false with a Russian message in *error on failure.
bool WriteReportPdf(const QString& html, const QString& path, QString* error);
