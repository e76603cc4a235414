#include "FakeTransport.h"

#include <chrono>
#include <algorithm>
#include <cstring>
#include <stdexcept>

void FakeTransport::SetAnswer(Answer answer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    answer_ = std::move(answer);
}

void FakeTransport::FailWrites(const char* reason)
{
    std::lock_guard<std::mutex> lock(mutex_);
    failure_ = reason;
}

QList<QByteArray> FakeTransport::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int FakeTransport::Write(const uint8_t* bytes, int count)
{
    const QByteArray request(reinterpret_cast<const char*>(bytes), count);
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (failure_)
            throw std::runtime_error(failure_);
        requests_.append(request);
        answer = answer_;
    }
    const QList<QByteArray> pieces = answer ? answer(request) : QList<QByteArray>();
    std::lock_guard<std::mutex> lock(mutex_);
    for (const QByteArray& piece : pieces)
        if (!piece.isEmpty())
            inbox_.append(piece);
    arrived_.notify_all();
    return count;
}

int FakeTransport::Read(uint8_t* buffer, int count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (inbox_.isEmpty())
        return 0;
    QByteArray& piece = inbox_.first();
    const int n = std::min(count, int(piece.size()));
    std::memcpy(buffer, piece.constData(), size_t(n));
    piece.remove(0, n);
    if (piece.isEmpty())
        inbox_.removeFirst();
    return n;
}

bool FakeTransport::WaitReadable(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)), [this] { return woken_ || !inbox_.isEmpty(); });
    woken_ = false;
    return !inbox_.isEmpty();
}

void FakeTransport::WakeReader()
{
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
    arrived_.notify_all();
}
