// hartconf: HART primary master for the level gauge and the gas detector.
#include "DemoEntry.h"
#include "DemoMode.h"
#include "Simulator.h"
#include "catalogue/gui/TFParam.h"
#include "catalogue/IniFile.h"
#include "link/ModemLineSettings.h"
#include "link/PortCheck.h"
#include "link/TComPort.h"
#include "link/TraceFile.h"
#include "link/gui/TFCom.h"
#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"
#include "link/gui/TFMonitor.h"
#include "ui/gui/TAboutBox.h"
#include "ui/gui/TFAccess.h"
#include "ui/gui/TFCommand.h"
#include "ui/gui/TFHART.h"
#include "worker/gui/TFWait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QTextStream>
#include <csignal>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

// Numbers and dates follow the user's regional settings (QLocale's system default); the program
// never sets a locale of its own.
//
// Floating-point traps stay masked (the default): NaN values from a device must pass through
// conversions and comparisons without a signal.

namespace {
const char* const HelpText = QT_TRANSLATE_NOOP("main",
    "hartconf: настройка уровнемеров и газоанализаторов HART через HART-модем.\n"
    "\n"
    "Использование: hartconf [-qk] [--demo[=gauge|gas]] [--lang ru|en] [--trace ФАЙЛ]\n"
    "               hartconf --check-port ПОРТ [--lang ru|en]\n"
    "               hartconf --help | --version\n"
    "\n"
    "Параметры:\n"
    "  -qk                сервисный ключ, только первым аргументом: полный доступ\n"
    "                     и страница калибровочной таблицы\n"
    "  --demo[=gauge|gas] встроенный имитатор уровнемера (gas: газоанализатора) вместо модема;\n"
    "                     файл настроек не изменяется\n"
    "  --lang ru|en       язык интерфейса (по умолчанию по локали)\n"
    "  --trace ФАЙЛ       записать обмен в файл pcapng (Wireshark) при закрытии окна\n"
    "  --check-port ПОРТ  проверить порт и завершиться, без окна\n"
    "  -h, --help         эта справка\n"
    "  --version          версия программы\n"
    "\n"
    "Коды завершения: 0 успех, 1 ошибка при запуске окна или порт непригоден (--check-port),\n"
    "2 ошибка в командной строке.\n");

QStringList ArgumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// What is wrong with the options the window would take, or an empty text.
QString RefusedOption(const QStringList& arguments)
{
    try {
        DemoFromArguments(arguments);
    } catch (const std::invalid_argument& error) {
        return QString::fromUtf8(error.what());
    }
    const std::optional<QString> trace = hart::doctor::OptionValue(arguments, QStringLiteral("--trace"));
    if (trace && trace->isEmpty())
        return QCoreApplication::translate("main", "Ключ --trace: укажите имя файла.");
    return QString();
}

// --help, --check-port and refused options are answered on the terminal, without a window or a
// display; nothing: the window starts.
std::optional<int> AnswerWithoutWindow(int argc, char** argv)
{
    const QStringList arguments = ArgumentsOf(argc, argv);
    const bool help = arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"));
    const std::optional<QString> port = hart::doctor::OptionValue(arguments, QStringLiteral("--check-port"));
    bool refused = false;
    try {
        LanguageFromArguments(arguments);
    } catch (const std::invalid_argument&) {
        refused = true;
    }
    if (!help && !port && !refused && RefusedOption(arguments).isEmpty())
        return std::nullopt;

    // Translators need an application object; the texts below are told in the chosen language.
    QCoreApplication app(argc, argv);
    try {
        UseInterfaceLanguage(arguments, "hartconf");
    } catch (const std::invalid_argument& error) {
        QTextStream(stderr) << "hartconf: " << QString::fromUtf8(error.what()) << '\n';
        return 2;
    }
    if (help) {
        QTextStream(stdout) << QCoreApplication::translate("main", HelpText);
        return 0;
    }
    if (const QString refusal = RefusedOption(arguments); !refusal.isEmpty()) {
        QTextStream(stderr) << "hartconf: " << refusal << '\n';
        return 2;
    }
    if (port->isEmpty()) {
        QTextStream(stderr) << QCoreApplication::translate("main", "Укажите порт: --check-port /dev/ttyUSB0") << '\n';
        return 2;
    }
    QTextStream out(stdout);
    return hart::doctor::CheckPort(*port, PortSettings::FromFile(SettingsFilePath(), QStringLiteral("ComPort")), out);
}
}   // namespace

int main(int argc, char** argv)
{
    // Answered before QApplication, which needs a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("hartconf %s\n", HART_VERSION);
            return 0;
        }
    }

    if (const std::optional<int> status = AnswerWithoutWindow(argc, argv))
        return *status;

    // Under a file-size limit a write then fails and the settings save says so, instead of the
    // kernel ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hartconf"));
    QApplication::setApplicationVersion(QStringLiteral(HART_VERSION));
    // The locale is left as the system has it: numbers follow the user's settings whatever the language.

    try {
        UseInterfaceLanguage(QApplication::arguments(), "hartconf");

        const std::optional<DemoRequest> demo = DemoFromArguments(QApplication::arguments());
        const std::optional<QString> traceName
            = hart::doctor::OptionValue(QApplication::arguments(), QStringLiteral("--trace"));
        if (traceName && traceName->isEmpty())
            throw std::invalid_argument(
                QCoreApplication::translate("main", "Ключ --trace: укажите имя файла.").toStdString());
        // Written when the window has closed; declared first so it outlives every worker.
        std::unique_ptr<TraceFile> trace;
        if (traceName)
            trace = std::make_unique<TraceFile>(*traceName);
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

        // The frame monitor sits under "Подключение" beside the port settings.
        if (auto* connection = FHART.findChild<QMenu*>(QStringLiteral("N2"))) {
            AddFrameMonitor(connection, &FHART);
            // Started on a modem: the simulated gauge is a second window away.
            if (!demo)
                AddDemoEntry(connection, &FHART, QApplication::applicationFilePath(), QApplication::arguments());
        }

        if (demo) {
            QString error;
            simulator = StartDemo(*demo, FHART, forms.Com, &error);
            if (!simulator)
                throw std::runtime_error(error.toStdString());
        }

        // The demo leaves the settings file as it is: the place is taken from it, not written.
        FHART.UseRememberedPlace(!demo);
        FHART.show();
        const int status = app.exec();
        if (trace) {
            QString error;
            if (!trace->Finish(&error))
                QMessageBox::critical(nullptr, QStringLiteral("hartconf"), error);
        }
        return status;
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("hartconf"), QString::fromLocal8Bit(error.what()));
        return 1;
    }
}
