#pragma once
// A pseudo-terminal pair for port tests: the code under test opens `path` (the slave side),
// the test plays the far end on `master`.
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

struct PtyPair {
    int master = -1;
    int slave = -1;
    QString path;

    PtyPair()
    {
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = QString::fromLocal8Bit(name);
            fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        }
    }
    ~PtyPair()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master >= 0; }

    void write(const QByteArray& bytes) const
    {
        int done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += int(n);
            else if (errno != EAGAIN && errno != EINTR)
                return;
        }
    }

    // What the port has sent so far, waiting up to `ms` for the first byte.
    QByteArray read(int ms) const
    {
        QByteArray out;
        pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0)
            return out;
        char buffer[4096];
        ssize_t n;
        while ((n = ::read(master, buffer, sizeof buffer)) > 0)
            out.append(buffer, int(n));
        return out;
    }
};
