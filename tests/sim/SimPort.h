#pragma once
// The serial end of the simulator's pty as a test sees it: raw bytes in, frames out.
#include "SimFrames.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QtTest>

#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace simtest {

// Splits a received stream into frames (each from its first preamble); bytes that are not
// part of a frame are skipped. `slaveFrames` counts replies and burst frames.
inline QList<QByteArray> Frames(const QByteArray& s, int* slaveFrames = nullptr)
{
    QList<QByteArray> frames;
    int slaves = 0;
    int i = 0;
    while (i + 1 < s.size()) {
        if (uint8_t(s[i]) != 0xFF || uint8_t(s[i + 1]) != 0xFF) {
            ++i;
            continue;
        }
        int k = i;
        while (k < s.size() && uint8_t(s[k]) == 0xFF)
            ++k;
        if (k >= s.size())
            break;
        const uint8_t d = uint8_t(s[k]);
        const int type = d & 0x07;
        if (type != 1 && type != 2 && type != 6) {
            i = k;
            continue;
        }
        const int header = 1 + ((d & 0x80) ? 5 : 1) + 2;
        if (k + header > s.size())
            break;
        const int end = k + header + uint8_t(s[k + header - 1]) + 1;
        if (end > s.size())
            break;
        frames.append(s.mid(i, end - i));
        if (type != 2)
            ++slaves;
        i = end;
    }
    if (slaveFrames)
        *slaveFrames = slaves;
    return frames;
}

// The part after the preambles.
inline QByteArray Body(const QByteArray& frame)
{
    int k = 0;
    while (k < frame.size() && uint8_t(frame[k]) == 0xFF)
        ++k;
    return frame.mid(k);
}

class Port {
public:
    explicit Port(const std::string& path)
    {
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) {
            termios tio;
            tcgetattr(fd_, &tio);
            cfmakeraw(&tio);
            tcsetattr(fd_, TCSANOW, &tio);
        }
    }
    ~Port()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool IsOpen() const { return fd_ >= 0; }

    void Send(const QByteArray& bytes)
    {
        QCOMPARE(write(fd_, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }

    // Reads until `count` replies or burst frames have arrived, or the time is up.
    QByteArray Read(int count, int timeoutMs = 2000)
    {
        QElapsedTimer timer;
        timer.start();
        int got = 0;
        while (got < count && !timer.hasExpired(timeoutMs)) {
            pollfd p {fd_, POLLIN, 0};
            if (poll(&p, 1, 20) > 0) {
                char buf[256];
                const ssize_t n = read(fd_, buf, sizeof buf);
                if (n <= 0) {
                    hungUp_ = true;
                    break;
                }
                stream_.append(buf, int(n));
                Frames(stream_, &got);
            }
        }
        const QByteArray all = stream_;
        stream_.clear();
        return all;
    }

    QByteArray Transact(const char* request, int replies = 1)
    {
        Send(hex(request));
        return Read(replies);
    }
    // Response code and status of the single reply to `request`.
    QPair<int, int> Codes(const char* request)
    {
        const QList<QByteArray> frames = Frames(Transact(request));
        if (frames.size() != 1)
            return {-1, -1};
        const QByteArray b = Body(frames[0]);
        const int at = 1 + ((uint8_t(b[0]) & 0x80) ? 5 : 1) + 2;
        return {uint8_t(b[at]), uint8_t(b[at + 1])};
    }
    bool HungUp() const { return hungUp_; }

private:
    int fd_ = -1;
    QByteArray stream_;
    bool hungUp_ = false;
};

}   // namespace simtest
