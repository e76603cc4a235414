#pragma once
// A minimal HART-IP client of the tests' own, on one real UDP or TCP socket: a datagram is one
// message; on TCP a message is cut by its length field.
#include <QByteArray>
#include <QElapsedTimer>

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace simtest {

// Version 1, message type 0 (request), message id, status 0, sequence number, length.
inline QByteArray Request(int id, int sequence, const QByteArray& body = {})
{
    QByteArray pdu;
    const int length = 8 + body.size();
    for (int b : {1, 0, id, 0, sequence >> 8, sequence & 0xFF, length >> 8, length & 0xFF})
        pdu.append(char(b));
    return pdu + body;
}

inline QByteArray Initiate(int masterType, uint32_t inactivityMs)
{
    QByteArray body(1, char(masterType));
    for (int shift : {24, 16, 8, 0})
        body.append(char((inactivityMs >> shift) & 0xFF));
    return body;
}

class Client {
public:
    Client(bool tcp, int port, const char* host = "127.0.0.1")
        : tcp_(tcp)
    {
        fd_ = socket(AF_INET, tcp ? SOCK_STREAM : SOCK_DGRAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_port = htons(uint16_t(port));
        inet_pton(AF_INET, host, &a.sin_addr);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    bool Connected() const { return connected_; }

    // The reply to `pdu`, or an empty array after `timeoutMs` (or when the server closed).
    QByteArray Exchange(const QByteArray& pdu, int timeoutMs = 1000)
    {
        if (send(fd_, pdu.constData(), size_t(pdu.size()), MSG_NOSIGNAL) != pdu.size())
            return {};
        return Receive(timeoutMs);
    }
    QByteArray Receive(int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        while (!timer.hasExpired(timeoutMs)) {
            if (tcp_ && stream_.size() >= 8) {
                const int length = uint8_t(stream_[6]) << 8 | uint8_t(stream_[7]);
                if (stream_.size() >= length) {
                    const QByteArray message = stream_.left(length);
                    stream_.remove(0, length);
                    return message;
                }
            }
            pollfd p {fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0)
                continue;
            char buf[1024];
            const ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) {
                closed_ = true;
                return {};
            }
            if (!tcp_)
                return QByteArray(buf, int(n));
            stream_.append(buf, int(n));
        }
        return {};
    }
    bool Closed() const { return closed_; }

private:
    bool tcp_;
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
    QByteArray stream_;
};

}   // namespace simtest
