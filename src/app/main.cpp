// hartconf: HART primary master for the level gauge and the gas detector.
#include "DemoMode.h"
#include "Simulator.h"
#include "catalogue/gui/TFParam.h"
#include "link/gui/TFCom.h"
#include "platform/InterfaceLanguage.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFHART.h"
#include "worker/gui/TFWait.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Numbers and dates follow the user's regional settings (QLocale's system default); the program
// never sets a locale of its own.
//
// Floating-point traps stay masked (the default): NaN values from a device must pass through
// conversions and comparisons without a signal.

int main(int argc, char** argv)
{
    // Answered before QApplication, which needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("hartconf %s\n", HART_VERSION);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hartconf"));
    QApplication::setApplicationVersion(QStringLiteral(HART_VERSION));
    // The locale is left as the system has it: numbers follow the user's settings whatever the language.

    try {
        const auto useLanguage = [](const QString& language) {
            if (!ApplyInterfaceLanguage(language))
                std::fprintf(stderr, "hartconf: перевод %s не найден\n", qPrintable(language));
        };
        // The environment's language first, so that a refused --lang is reported in it.
        const QString fromEnvironment = InterfaceLanguageFromEnvironment(QString());
        useLanguage(fromEnvironment);
        const QString fromOption = LanguageFromArguments(QApplication::arguments());
        if (!fromOption.isEmpty() && fromOption != fromEnvironment)
            useLanguage(fromOption);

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
