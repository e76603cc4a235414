#pragma once
// hart-devsim as a program, started by a test with HART-IP on a free port: its serial end and its
// HART-IP port as it prints them. Terminated with the object.
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

class DevsimProgram {
public:
    DevsimProgram() = default;
    DevsimProgram(const DevsimProgram&) = delete;
    DevsimProgram& operator=(const DevsimProgram&) = delete;
    ~DevsimProgram()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(5000))
                process_.kill();
            process_.waitForFinished(2000);
        }
    }

    // `program` with --fast, --hart-ip 127.0.0.1:0 and `arguments`; false with what it said.
    bool Start(const QString& program, const QStringList& arguments, QString* why)
    {
        process_.start(program, QStringList {"--fast", "--hart-ip", "127.0.0.1:0"} + arguments);
        QElapsedTimer timer;
        timer.start();
        QByteArray out, err;
        while (!timer.hasExpired(10000) && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(50);
            out += process_.readAllStandardOutput();
            err += process_.readAllStandardError();
            const int at = err.indexOf("HART-IP on port ");
            if (out.contains('\n') && at >= 0 && err.indexOf(' ', at + 16) > 0) {
                serialPath_ = QString::fromLocal8Bit(out.left(out.indexOf('\n')));
                port_ = err.mid(at + 16, err.indexOf(' ', at + 16) - at - 16).toInt();
                return port_ > 0;
            }
        }
        if (why)
            *why = program + ": " + QString::fromLocal8Bit(err).trimmed();
        return false;
    }
    int HartIpPort() const { return port_; }
    QString SerialPath() const { return serialPath_; }

private:
    QProcess process_;
    QString serialPath_;
    int port_ = 0;
};

}   // namespace testsupport
