// hartreport PAGE.html REPORT.pdf: prints a report page to PDF for hartcli, which links no GUI.
#include "snapshot/gui/ReportPdf.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "%s\n",
            qPrintable(QCoreApplication::translate("hartreport", "Использование: hartreport СТРАНИЦА.html ОТЧЕТ.pdf")));
        return 2;
    }
    QFile page(args[1]);
    if (!page.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[1]), qPrintable(page.errorString()));
        return 5;
    }
    QString error;
    if (!WriteReportPdf(QString::fromUtf8(page.readAll()), args[2], &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), qPrintable(error));
        return 5;
    }
    return 0;
}
