// hartconf: HART primary master for the level gauge and the gas detector.
#include "DemoMode.h"
#include "Simulator.h"
#include "catalogue/gui/TFParam.h"
#include "link/gui/TFCom.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFHART.h"
#include "worker/gui/TFWait.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Floating-point traps stay masked (the default): NaN values from a device must pass through
// conversions and comparisons without a signal.

int main(int argc, char** argv)
{
    // Under a file-size limit a write then fails and the settings save says so, instead of the
    // kernel ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hartconf"));
    QApplication::setApplicationVersion(QStringLiteral("2.0.1"));
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));

    try {
        const std::optional<DemoRequest> demo = DemoFromArguments(QApplication::arguments());
        // Outlives the window, whose destructor may still end a worker on the simulated line.
        std::unique_ptr<hartsim::Simulator> simulator;

        // Forms in their start-up order; the dialogs belong to the main window.
        TFHART FHART;
        TFHART::Forms forms;
        forms.Param = new TFParam(&FHART);
        forms.Wait = new TFWait(&FHART, &FHART);
        forms.Com = new TFCom(&FHART);
        forms.About = new TAboutBox(&FHART);
        forms.Access = new TFAccess(TFHART::IsServiceSwitch(QApplication::arguments()), &FHART);
        forms.Command = new TFCommand(&FHART);
        FHART.SetForms(forms);

        if (demo) {
            QString error;
            simulator = StartDemo(*demo, FHART, forms.Com, &error);
            if (!simulator)
                throw std::runtime_error(error.toStdString());
        }

        FHART.show();
        return app.exec();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("hartconf"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
