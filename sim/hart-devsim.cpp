// hart-devsim: simulated HART field devices on a pseudo-terminal.
// Prints the serial end's path as its first line, then serves until SIGINT or SIGTERM.
#include "Simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace {

bool ParseCommand(const QString& text, int& command)
{
    if (text.compare("all", Qt::CaseInsensitive) == 0) {
        command = hartsim::kAnyCommand;
        return true;
    }
    bool ok = false;
    command = text.toInt(&ok, 0);
    return ok && command >= 0 && command <= 255;
}

bool ParseDevice(const QString& text, hartsim::DeviceOptions& device)
{
    const QStringList parts = text.split(':');
    if (parts[0] == "gauge")
        device.kind = hartsim::DeviceKind::LevelGauge;
    else if (parts[0] == "gas")
        device.kind = hartsim::DeviceKind::GasDetector;
    else if (parts[0] == "foreign")
        device.kind = hartsim::DeviceKind::Foreign;
    else
        return false;
    bool ok = true;
    if (parts.size() > 1)
        device.pollingAddress = parts[1].toInt(&ok);
    if (ok && parts.size() > 2)
        device.deviceId = parts[2].toUInt(&ok, 16);
    // HART 5 has polling addresses 0..15; the revision-7 device takes 0..63.
    const int highest = device.kind == hartsim::DeviceKind::Foreign ? 63 : 15;
    return ok && parts.size() <= 3 && device.pollingAddress >= 0 && device.pollingAddress <= highest
        && device.deviceId <= 0xFFFFFF;
}

int Fail(const QString& message)
{
    std::fprintf(stderr, "hart-devsim: %s\n", qPrintable(message));
    return 2;
}

}   // namespace

int main(int argc, char* argv[])
{
    // Block the stop signals before any other thread exists, so that only sigwait sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("hart-devsim");
    QCoreApplication::setApplicationVersion(HART_VERSION);

    QCommandLineParser p;
    p.setApplicationDescription("Simulated HART 5 field devices (level gauge, gas detector) and a foreign revision-7\n"
                                "pressure transmitter on a pseudo-terminal and, with --hart-ip, over HART-IP (UDP and\n"
                                "TCP), there also behind an I/O system (--io-system).\n"
                                "The first line of output is the path of the serial end; the program serves until\n"
                                "SIGINT or SIGTERM. CMD in the fault options is a command number or 'all'.");
    p.addHelpOption();
    p.addVersionOption();
    const QCommandLineOption device("device",
        "A device on the line: gauge|gas|foreign[:ADDRESS[:ID]], ADDRESS 0-15 (foreign, revision 7: 0-63), ID 6 hex digits. "
        "Repeat for multidrop. Default: one gauge at address 0.",
        "kind");
    const QCommandLineOption level(
        "level", "Fixed level in m (gauge), concentration in % (gas) or pressure in kPa (foreign) instead of the slow drift.",
        "value");
    const QCommandLineOption password(
        "password", "Password for access levels 231 and 232 (default 1234).", "number", "1234");
    const QCommandLineOption hw("hw-revision", "Hardware revision in the identity (default 1).", "n", "1");
    const QCommandLineOption fast("fast", "Send replies at once instead of at line speed.");
    const QCommandLineOption baud("baud", "Line speed for pacing, 11 bits a character (default 1200).", "rate", "1200");
    const QCommandLineOption turnaround(
        "turnaround", "Milliseconds from the end of a request to the reply, 0-256 (default 20).", "ms", "20");
    const QCommandLineOption burstPeriod(
        "burst-period", "Milliseconds between burst frames (default 500).", "ms", "500");
    const QCommandLineOption burstQuiet(
        "burst-quiet", "Line silence in ms needed before a burst frame (default 100).", "ms", "100");
    const QCommandLineOption trace("trace", "Append a JSON-lines trace of every frame in and out to FILE.", "file");
    const QCommandLineOption secrets("trace-secrets", "Do not mask the password of command 182 in the trace.");
    const QCommandLineOption state("state", "Keep the device configuration in FILE (JSON) across runs.", "file");
    const QCommandLineOption link("link", "Also make a symlink PATH to the serial end.", "path");
    const QCommandLineOption fSilent("fault-silent", "Answer nothing.");
    const QCommandLineOption fSilentCmd("fault-silent-command", "Do not answer command CMD.", "cmd");
    const QCommandLineOption fError("fault-error", "Refuse command CMD with response code CODE.", "cmd:code");
    const QCommandLineOption fNoise("fault-noise", "Send N stray bytes before each reply.", "n");
    const QCommandLineOption fEcho("fault-echo", "Echo each request before its reply.");
    const QCommandLineOption fChecksum(
        "fault-bad-checksum", "Spoil the checksum of the next reply (once) or of every reply (always).", "once|always");
    const QCommandLineOption fOther(
        "fault-other-command", "Answer command CMD with a reply that carries another command number.", "cmd");
    const QCommandLineOption fShort("fault-short-reply", "Answer command CMD with a reply one data byte short.", "cmd");
    const QCommandLineOption fAfter(
        "fault-answer-after", "Leave the first N requests for each device unanswered.", "n");
    const QCommandLineOption fClose("fault-close-after", "Close the pseudo-terminal when frame N arrives.", "n");
    const QCommandLineOption fMalfunction("malfunction", "Report a device malfunction (status bit 0x80).");
    const QCommandLineOption fChanged(
        "config-changed", "Start with the configuration-changed flag set (status bit 0x40, cleared by command 38).");
    const QCommandLineOption fBusy(
        "fault-busy", "Answer the next N requests for each device with response code 32 (busy).", "n");
    const QCommandLineOption fDelayed("fault-delayed",
        "Answer command CMD with 33 (delayed response), then N times 34 (running) to the same request, then the result (N default 1).",
        "cmd[:n]");
    const QCommandLineOption fSlow(
        "fault-slow", "Answer late: the turnaround plus up to the slave time-out (28 characters).");
    const QCommandLineOption fIoSystem("fault-io-system",
        "With --io-system: the I/O system refuses every command 77 with response code CODE (1-255).", "code");
    const QCommandLineOption fMore(
        "fault-more-status", "Set more status available (status bit 0x10) until command 48 has been read.");
    const QCommandLineOption busy("busy",
        "Answer the first N requests of each command to each device with response code 32 (busy), to try retries.",
        "n");
    const QCommandLineOption hartIp("hart-ip",
        "Also serve the devices over HART-IP (UDP and TCP) at ADDRESS:PORT, e.g. 127.0.0.1:5094.", "address:port");
    const QCommandLineOption ioSystem("io-system",
        "With --hart-ip: serve an I/O system at polling address 0 that presents the devices as its sub-devices "
        "(commands 74, 84, 77).");
    for (const QCommandLineOption* o : {&device, &level, &password, &hw, &fast, &baud, &turnaround, &burstPeriod,
             &burstQuiet, &trace, &secrets, &state, &link, &fSilent, &fSilentCmd, &fError, &fNoise, &fEcho, &fChecksum,
             &fOther, &fShort, &fAfter, &fClose, &fMalfunction, &fChanged, &fBusy, &fDelayed, &fSlow, &fMore, &busy,
             &hartIp, &ioSystem, &fIoSystem})
        p.addOption(*o);
    p.process(app);

    hartsim::Options options;
    options.fast = p.isSet(fast);
    bool ok = true;
    auto number = [&ok](const QString& text) {
        bool good = false;
        const int v = text.toInt(&good, 0);
        ok = ok && good;
        return v;
    };
    options.baud = number(p.value(baud));
    options.turnaroundMs = number(p.value(turnaround));
    options.burstPeriodMs = number(p.value(burstPeriod));
    options.burstQuietMs = number(p.value(burstQuiet));
    if (!ok || options.baud <= 0 || options.turnaroundMs < 0 || options.turnaroundMs > 256)
        return Fail("bad --baud, --turnaround or burst timing");

    if (p.isSet(device)) {
        options.devices.clear();
        for (const QString& kind : p.values(device)) {
            hartsim::DeviceOptions d;
            if (!ParseDevice(kind, d))
                return Fail("bad --device " + kind);
            options.devices.push_back(d);
        }
    }
    const float pw = p.value(password).toFloat(&ok);
    const int hwRev = p.value(hw).toInt(&ok);
    if (!ok || hwRev < 0 || hwRev > 31)
        return Fail("bad --password or --hw-revision");
    float fixedLevel = NAN;
    if (p.isSet(level) && !(fixedLevel = p.value(level).toFloat(&ok), ok))
        return Fail("bad --level");
    for (hartsim::DeviceOptions& d : options.devices) {
        d.password = pw;
        d.hardwareRevision = uint8_t(hwRev);
        d.level = fixedLevel;
    }

    options.traceFile = p.value(trace).toStdString();
    options.traceSecrets = p.isSet(secrets);
    options.traceMemory = 0;
    options.stateFile = p.value(state).toStdString();
    options.linkPath = p.value(link).toStdString();
    options.hartIp = p.value(hartIp).toStdString();
    options.hartIpIoSystem = p.isSet(ioSystem);
    if (options.hartIpIoSystem && options.hartIp.empty())
        return Fail("--io-system needs --hart-ip");

    hartsim::Faults& f = options.faults;
    f.silent = p.isSet(fSilent);
    f.echo = p.isSet(fEcho);
    f.malfunction = p.isSet(fMalfunction);
    f.configChanged = p.isSet(fChanged);
    f.slowReplies = p.isSet(fSlow);
    f.moreStatus = p.isSet(fMore);
    if (p.isSet(fDelayed)) {
        const QStringList parts = p.value(fDelayed).split(':');
        if (parts.size() > 2 || !ParseCommand(parts[0], f.delayedCommand))
            return Fail("bad --fault-delayed, expected CMD[:N]");
        if (parts.size() == 2)
            f.delayedRunning = number(parts[1]);
    }
    if (p.isSet(fBusy))
        f.busyReplies = number(p.value(fBusy));
    if (p.isSet(busy))
        f.busyEachCommand = number(p.value(busy));
    if (p.isSet(fSilentCmd) && !ParseCommand(p.value(fSilentCmd), f.silentCommand))
        return Fail("bad --fault-silent-command");
    if (p.isSet(fError)) {
        const QStringList parts = p.value(fError).split(':');
        int code = -1;
        if (parts.size() == 2)
            code = parts[1].toInt(&ok, 0);
        if (parts.size() != 2 || !ok || code < 1 || code > 255 || !ParseCommand(parts[0], f.errorCommand))
            return Fail("bad --fault-error, expected CMD:CODE");
        f.errorCode = uint8_t(code);
    }
    if (p.isSet(fIoSystem)) {
        const int code = p.value(fIoSystem).toInt(&ok, 0);
        if (!ok || code < 1 || code > 255 || !options.hartIpIoSystem)
            return Fail("bad --fault-io-system, expected a response code 1-255 with --io-system");
        f.ioSystemRefusal = code;
    }
    if (p.isSet(fOther) && !ParseCommand(p.value(fOther), f.otherCommand))
        return Fail("bad --fault-other-command");
    if (p.isSet(fShort) && !ParseCommand(p.value(fShort), f.shortReply))
        return Fail("bad --fault-short-reply");
    if (p.isSet(fChecksum)) {
        const QString v = p.value(fChecksum);
        if (v == "once")
            f.checksum = hartsim::Faults::Checksum::BadOnce;
        else if (v == "always")
            f.checksum = hartsim::Faults::Checksum::BadAlways;
        else
            return Fail("bad --fault-bad-checksum, expected once or always");
    }
    if (p.isSet(fNoise))
        f.noiseBytes = number(p.value(fNoise));
    if (p.isSet(fAfter))
        f.answerAfter = number(p.value(fAfter));
    if (p.isSet(fClose))
        f.closeAfterFrames = number(p.value(fClose));
    if (!ok || f.noiseBytes < 0 || f.answerAfter < 0 || f.closeAfterFrames < 0 || f.busyReplies < 0
        || f.delayedRunning < 0 || f.busyEachCommand < 0)
        return Fail("bad fault count");

    std::string error;
    auto sim = hartsim::Simulator::Start(options, &error);
    if (!sim)
        return Fail(QString::fromStdString(error));
    std::printf("%s\n", sim->SlavePath().c_str());
    if (sim->HartIpPort() > 0)
        std::fprintf(stderr, "hart-devsim: HART-IP on port %d (UDP and TCP)\n", sim->HartIpPort());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    sim->Stop();
    return 0;
}
