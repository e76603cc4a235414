#pragma once
// The far end of a pseudo-terminal acting as a HART device: it cuts the requests the port sends
// and answers each with whatever the test's handler returns (nothing = silence).
#include "../link/PtyPair.h"
#include "link/Encodings.h"

#include <QByteArray>
#include <QList>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

struct Request {
    uint8_t command = 0;
    QByteArray address;   // as the request carried it
    QByteArray data;
    int tag = 0;   // what the handler noted when it saw the request
};

// A device frame: long address, response code and device status, then data.
inline QByteArray DeviceFrame(uint8_t command, uint8_t code, uint8_t deviceStatus, const QByteArray& data = {},
    bool burst = false, bool badChecksum = false)
{
    QByteArray body;
    body.append(char(burst ? 0x81 : 0x86));
    body.append(char(burst ? 0x66 : 0xA6));   // burst: burst bit set, master bit clear
    body.append(QByteArray::fromHex("0a010203"));
    body.append(char(command));
    body.append(char(data.size() + 2));
    body.append(char(code));
    body.append(char(deviceStatus));
    body.append(data);
    uint8_t sum = hart::Checksum(reinterpret_cast<const uint8_t*>(body.constData()), uint32_t(body.size()));
    body.append(char(badChecksum ? sum ^ 0x5A : sum));
    return QByteArray(5, char(0xFF)) + body;
}

// A device answers from the address it was asked at: frames of `answer` carrying the address of
// DeviceFrame get the request's address instead (its master bit kept, burst bit as DeviceFrame set it).
inline QByteArray AnsweredFrom(QByteArray answer, const QByteArray& requestAddress)
{
    const QByteArray standard = QByteArray::fromHex("0a010203");
    if (requestAddress.size() != 5)
        return answer;
    for (int i = 1; i + 8 < answer.size(); ++i) {
        const uint8_t delimiter = uint8_t(answer[i]);
        if (uint8_t(answer[i - 1]) != 0xFF || (delimiter != 0x86 && delimiter != 0x81))
            continue;
        if ((uint8_t(answer[i + 1]) & 0x3F) != 0x26 || answer.mid(i + 2, 4) != standard)
            continue;
        const int count = uint8_t(answer[i + 7]);
        const int end = i + 8 + count;   // checksum
        if (end >= answer.size())
            continue;
        // The checksum changes by what the address changes, so a frame sent bad stays bad.
        uint8_t sum = uint8_t(answer[end]);
        for (int k = 0; k < 5; ++k) {
            const uint8_t was = uint8_t(answer[i + 1 + k]);
            const uint8_t now
                = k ? uint8_t(requestAddress[k]) : uint8_t((was & 0xC0) | (uint8_t(requestAddress[0]) & 0x3F));
            answer[i + 1 + k] = char(now);
            sum ^= was ^ now;
        }
        answer[end] = char(sum);
        i = end;
    }
    return answer;
}

class Responder {
public:
    using Handler = std::function<QByteArray(Request& request, int index)>;

    Responder(PtyPair& pty, Handler handler)
        : pty_(pty)
        , handler_(std::move(handler))
    {
        thread_ = std::thread([this] { Run(); });
    }
    ~Responder()
    {
        stop_ = true;
        thread_.join();
    }

    int count() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_.size();
    }
    QList<Request> requests() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    void Run()
    {
        QByteArray buffer;
        while (!stop_) {
            buffer += pty_.read(10);
            for (;;) {
                int i = 0;
                while (i < buffer.size() && uint8_t(buffer[i]) == 0xFF)
                    ++i;
                if (i >= buffer.size())
                    break;
                const uint8_t delimiter = uint8_t(buffer[i]);
                if (i == 0 || (delimiter != 0x82 && delimiter != 0x02)) {
                    buffer.remove(0, i + 1);
                    continue;
                }
                const int address = delimiter == 0x82 ? 5 : 1;
                const int head = i + 1 + address;
                if (buffer.size() < head + 2)
                    break;
                const int count = uint8_t(buffer[head + 1]);
                const int total = head + 2 + count + 1;
                if (buffer.size() < total)
                    break;
                Request request;
                request.command = uint8_t(buffer[head]);
                request.address = buffer.mid(i + 1, address);
                request.data = buffer.mid(head + 2, count);
                buffer.remove(0, total);
                int index;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    index = requests_.size();
                }
                const QByteArray answer
                    = AnsweredFrom(handler_ ? handler_(request, index) : QByteArray(), request.address);
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    requests_.append(request);
                }
                pty_.write(answer);
            }
        }
    }

    PtyPair& pty_;
    Handler handler_;
    std::atomic<bool> stop_ {false};
    mutable std::mutex mutex_;
    QList<Request> requests_;
    std::thread thread_;
};
