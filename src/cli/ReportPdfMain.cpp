// hartreport [--lang ru|en] PAGE.html REPORT.pdf: prints a report page to PDF for hartcli, which
// links no GUI.
#include "platform/GuardedLoad.h"
#include "platform/InterfaceLanguage.h"
#include "snapshot/gui/ReportPdf.h"

#include <QApplication>
#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    // It shows no window: the offscreen platform lets it run, and say how to use it, on a machine
    // without a display, as hartcli's helper usually does.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    try {
        UseInterfaceLanguage(args, "hartreport");
    } catch (const std::invalid_argument& refused) {
        std::fprintf(stderr, "hartreport: %s\n", refused.what());
        return 2;
    }
    if (args.size() > 2 && args.at(1) == QLatin1String("--lang"))
        args.remove(1, 2);
    const bool help = args.size() == 2 && (args.at(1) == QLatin1String("--help") || args.at(1) == QLatin1String("-h"));
    if (args.size() != 3) {
        std::fprintf(help ? stdout : stderr, "%s\n",
            qPrintable(QCoreApplication::translate("hartreport",
                "Использование: hartreport [--lang ru|en] СТРАНИЦА.html ОТЧЕТ.pdf\n"
                "Печатает страницу отчета в PDF для «hartcli report -o ОТЧЕТ.pdf».")));
        return help ? 0 : 2;
    }
    const LoadedFile page = GuardedLoad(args[1]);
    if (!page.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(page.Problem()));
        return 5;
    }
    QString error;
    if (!WriteReportPdf(QString::fromUtf8(page.Bytes), args[2], &error)) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(args[2]), qPrintable(error));
        return 5;
    }
    return 0;
}
