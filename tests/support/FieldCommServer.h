#pragma once
// The FieldComm Group flow device (hipserver + hipflowapp), a foreign native HART-IP device,
// built by scripts/interop-fieldcomm.sh and started in that script's sandbox for a test.
//
// The sandbox has a network namespace of its own. While the server runs, the thread that started
// it is moved into that namespace, and with it every process and thread it starts from then on:
// 127.0.0.1 reaches the server, and a hart-devsim or hartcli started meanwhile lives beside it.
// The destructor stops the server and moves the thread back. Joining the namespace needs root.
//
// A test of one of our programs against it, e.g. hartcli once it speaks HART-IP:
//     if (FieldCommServer::BuiltDir().isEmpty())
//         QSKIP(qPrintable(FieldCommServer::NotBuilt()));
//     FieldCommServer server;
//     QString why;
//     if (!server.Start(20094, &why))
//         QSKIP(qPrintable("the FieldComm flow device cannot run here: " + why));
//     QProcess program;   // started from this thread: it lives in the server's network
//     program.start(HARTCLI, {..., server.Address(), ...});
// The device answers at polling address 0 with a HART 7 identity (expanded device type F9FD,
// device ID 00 00 00) and bursts command 9 once told to (109 with 01 00).
#include <QByteArray>
#include <QProcess>
#include <QString>

namespace testsupport {

class FieldCommServer {
public:
    // Where the built programs are: $HART_FIELDCOMM_DIR, else /tmp/hartconf-fieldcomm. Empty
    // when the place holds no hipserver and hipflowapp.
    static QString BuiltDir();
    // What to tell when BuiltDir() is empty: where it looked and how to build it.
    static QString NotBuilt();

    FieldCommServer() = default;
    FieldCommServer(const FieldCommServer&) = delete;
    FieldCommServer& operator=(const FieldCommServer&) = delete;
    ~FieldCommServer();

    // Starts the server on `port` (1024-65535) and waits until it gives a session; false with the
    // reason in `why`.
    bool Start(int port, QString* why);
    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return port_; }
    QString Address() const { return Host() + ':' + QString::number(port_); }
    // What the server printed so far (it is talkative), for a failing test's message.
    QByteArray Output();

private:
    void Stop();

    QProcess process_;
    QByteArray output_;
    int port_ = 0;
    int homeNamespace_ = -1;
};

}   // namespace testsupport
