#pragma once
// One run of a command-line program of ours, as a script runs it: in a session of its own (no
// controlling terminal, so nothing prompts on the developer's), with what it printed and its status.
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace testsupport {

struct CliRun {
    int exit = -1;   // -2: it did not end normally
    QString out;
    QString err;
};

// The system's environment without a window system or a password, in C.UTF-8.
inline QProcessEnvironment CliEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    env.remove("HARTCLI_PASSWORD");
    env.insert("LC_ALL", "C.UTF-8");
    return env;
}

inline void PrepareCli(QProcess& p, const QProcessEnvironment& env)
{
    p.setProcessEnvironment(env);
    p.setChildProcessModifier([] { ::setsid(); });
}

// Runs `program`; `input`, when not null, is its standard input, closed after it.
inline CliRun RunCli(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
    const QByteArray& input = QByteArray(), int timeoutMs = 90000)
{
    QProcess p;
    PrepareCli(p, env);
    p.start(program, arguments);
    CliRun run;
    if (!p.waitForStarted()) {
        run.err = p.errorString();
        return run;
    }
    if (!input.isNull()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("timed out");
        return run;
    }
    run.exit = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err = QString::fromUtf8(p.readAllStandardError());
    return run;
}

inline QString Explain(const CliRun& run)
{
    return QStringLiteral("exit %1\nstdout:\n%2\nstderr:\n%3").arg(run.exit).arg(run.out, run.err);
}

}   // namespace testsupport
