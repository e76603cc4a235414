// hartconf: HART primary master for the level gauge and the gas detector.
#include "catalogue/gui/TFParam.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFHART.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <exception>

// Floating-point traps stay masked (the default): NaN values from a device must pass through
// conversions and comparisons without a signal.

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hartconf"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.1"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    try {
        // Forms in their start-up order; the dialogs belong to the main window.
        TFHART FHART;
        auto* FParam = new TFParam(&FHART);
        auto* AboutBox = new TAboutBox(&FHART);
        auto* FAccess = new TFAccess(TFHART::IsServiceSwitch(QApplication::arguments()), &FHART);
        auto* FCommand = new TFCommand(&FHART);
        FHART.SetDialogs(FParam, AboutBox, FAccess, FCommand);

        FHART.show();
        return app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("hartconf"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
