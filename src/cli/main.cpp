// hartcli: the operations of hartconf on the command line, for scripts and batch commissioning.
#include "cli/CliArguments.h"
#include "cli/CliFiles.h"
#include "cli/CliOutput.h"
#include "cli/Console.h"
#include "cli/FrameDump.h"
#include "cli/Verbs.h"

#include "Simulator.h"
#include "link/TComPort.h"
#include "link/TraceFile.h"
#include "platform/AppPaths.h"
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <cerrno>
#include <csignal>
#include <QFileInfo>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using namespace hart::cli;

namespace {

const QStringList VerbOptions = {"--from", "--to", "--codes", "--count", "--burst", "-o", "--note", "--as-found",
    "--as-left", "--force", "--scan-timeout", "--max-failures", "--dry-run", "--sub-devices"};

void CheckVerbOptions(const CliArguments& arguments, const Verb& verb)
{
    for (const QString& option : VerbOptions)
        // The scan that finds a device by --tag, --long-address or --serial takes the scan's wait.
        if (arguments.Has(option) && !verb.Options.contains(option)
            && !(option == QLatin1String("--scan-timeout") && arguments.HasSelector()))
            throw UsageError(QCoreApplication::translate("hartcli", "Параметр %1 не относится к команде %2.")
                                 .arg(option, QString::fromUtf8(verb.Name)));
}

// The window's language rule; the usage errors that follow are said in the language chosen here.
void UseLanguage(const QStringList& arguments)
{
    try {
        UseInterfaceLanguage(arguments, "hartcli");
    } catch (const std::invalid_argument& refused) {
        throw UsageError(QString::fromUtf8(refused.what()));
    }
}

QString SettingsPort()
{
    TComPort port;
    port.LoadSettings(SettingsFilePath());
    return port.Port;
}

int Run(const CliArguments& arguments)
{
    if (arguments.Version) {
        Out(QStringLiteral("hartcli %1").arg(QStringLiteral(HART_VERSION)));
        return ExitOk;
    }
    if (arguments.Verb.isEmpty()) {
        if (arguments.Help) {
            Out(GeneralHelp().trimmed());
            return ExitOk;
        }
        throw UsageError(QCoreApplication::translate("hartcli", "Укажите команду."));
    }
    // "hartcli help VERB" is "hartcli VERB --help", as other tools have it.
    if (arguments.Verb == QLatin1String("help")) {
        if (arguments.Operands.isEmpty()) {
            Out(GeneralHelp().trimmed());
            return ExitOk;
        }
        const Verb* asked = FindVerb(arguments.Operands.first());
        if (!asked)
            throw UsageError(QCoreApplication::translate("hartcli", "Неизвестная команда «%1».", "verb")
                                 .arg(arguments.Operands.first()));
        Out(VerbHelp(*asked).trimmed());
        return ExitOk;
    }
    const Verb* verb = FindVerb(arguments.Verb);
    // In English the program's verbs are not the device's commands.
    if (!verb)
        throw UsageError(
            QCoreApplication::translate("hartcli", "Неизвестная команда «%1».", "verb").arg(arguments.Verb));
    if (arguments.Help) {
        Out(VerbHelp(*verb).trimmed());
        return ExitOk;
    }
    CheckVerbOptions(arguments, *verb);
    // Machine output reads the same under every locale: numbers in the value texts with a decimal
    // point, whatever LANG says. People get their own locale's numbers.
    if (arguments.Format != OutputFormat::Human)
        QLocale::setDefault(QLocale::c());
    SetPrettyJson(arguments.Pretty);

    VerbContext context {arguments, arguments.Port};
    // Outlives every exchange on its line.
    std::unique_ptr<hartsim::Simulator> simulator;
    if (!arguments.Demo.isEmpty()) {
        hartsim::Options options;
        options.devices.front().kind = arguments.Demo == QLatin1String("gas") ? hartsim::DeviceKind::GasDetector
                                                                              : hartsim::DeviceKind::LevelGauge;
        std::string why;
        simulator = hartsim::Simulator::Start(options, &why);
        if (!simulator) {
            Err(QCoreApplication::translate("hartcli", "Демо-режим: имитатор не запущен: ")
                + QString::fromLocal8Bit(why.c_str()));
            return ExitPort;
        }
        context.PortPath = QString::fromStdString(simulator->SlavePath());
        if (arguments.Verbose)
            Err(QCoreApplication::translate("hartcli", "Демо: имитатор %1 на %2; пароль %3")
                    .arg(arguments.Demo == QLatin1String("gas")
                            ? QCoreApplication::translate("hartcli", "газоанализатора")
                            : QCoreApplication::translate("hartcli", "уровнемера"),
                        context.PortPath, QString::number(double(options.devices.front().password), 'f', 0)));
    } else if (context.PortPath.isEmpty()
        && (verb->NeedsPort || QLatin1String(verb->Name) == QLatin1String("doctor"))) {
        // A script's own default beats the window's setting.
        context.PortPath = qEnvironmentVariable("HARTCLI_PORT");
        if (context.PortPath.isEmpty())
            context.PortPath = SettingsPort();
    }

    std::unique_ptr<TraceFile> trace;
    if (arguments.Has(QStringLiteral("--trace"))) {
        // A capture that cannot be written is refused before the first frame goes out, not after the
        // work. Only looked at: an earlier capture under the name stays whole until the new one is saved.
        QString reason;
        if (IsStandardStream(arguments.Trace) || !CanWriteAt(arguments.Trace, &reason)) {
            // Standard output carries the results: a capture does not go there.
            if (reason.isEmpty())
                reason = QCoreApplication::translate("hartcli", "стандартный вывод занят результатами");
            Err(QCoreApplication::translate("hartcli", "Файл трассировки %1 не создан: %2.")
                    .arg(arguments.Trace, reason));
            return ExitFile;
        }
        trace = std::make_unique<TraceFile>(arguments.Trace);
    }
    std::unique_ptr<FrameDump> frames;
    if (arguments.Verbose)
        frames = std::make_unique<FrameDump>();
    InstallInterruptHandler();
    int status = verb->Run(context);
    frames.reset();
    if (const std::optional<uint8_t> seen = context.Seen->StatusByte) {
        if (*seen != 0 && (context.Human() || arguments.Verbose))
            Err(StatusHumanLine(*seen));
        if (status == ExitOk && arguments.Has(QStringLiteral("--fail-on-status")) && StatusNeedsAttention(*seen))
            status = ExitStatus;
    }
    if (trace) {
        QString error;
        if (!trace->Finish(&error)) {
            Err(error);
            return status == ExitOk ? ExitFile : status;
        }
    }
    return status;
}

// Data that never reached standard output is a failed run, not a successful one.
int CheckedOutput(int status)
{
    if (const int error = OutError()) {
        Err(QStringLiteral("hartcli: ")
            + QCoreApplication::translate("hartcli", "Не удалось записать стандартный вывод: %1")
                  .arg(QString::fromLocal8Bit(std::strerror(error))));
        return status == ExitOk ? ExitFile : status;
    }
    return status;
}

// A standard descriptor the caller left closed would go to the next file opened (the event loop's,
// the serial port), and output or a typed answer with it. /dev/null holds each place, read-only,
// so that output to it fails and is reported.
void OccupyClosedStandardDescriptors()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF && ::open("/dev/null", O_RDONLY) != fd)
            return;
}

}   // namespace

int main(int argc, char** argv)
{
    OccupyClosedStandardDescriptors();
    // A reader that goes away ("| head") makes the write fail instead of killing the process, so a
    // burst loop is still switched off and the lost output is reported.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hartcli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HART_VERSION));
    try {
        UseLanguage(QCoreApplication::arguments());
        return CheckedOutput(Run(ParseArguments(QCoreApplication::arguments())));
    } catch (const UsageError& error) {
        Err(QStringLiteral("hartcli: ") + error.Text());
        Err(QCoreApplication::translate("hartcli", "Справка: hartcli --help."));
        return ExitUsage;
    } catch (const std::exception& error) {
        Err(QStringLiteral("hartcli: ") + QString::fromLocal8Bit(error.what()));
        return ExitRefused;
    }
}
