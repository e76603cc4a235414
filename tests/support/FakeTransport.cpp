#include "FakeTransport.h"

#include <QMetaObject>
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
    for (const QByteArray& piece : pieces) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            inbox_ += piece;
        }
        const int n = int(piece.size());
        QMetaObject::invokeMethod(
            &home_, [this, n] { Deliver(n); }, Qt::QueuedConnection);
    }
    return count;
}

int FakeTransport::Read(uint8_t* buffer, int count)
{
    std::lock_guard<std::mutex> lock(mutex_);
    const int n = std::min(count, int(inbox_.size()));
    std::memcpy(buffer, inbox_.constData(), size_t(n));
    inbox_.remove(0, n);
    return n;
}

void FakeTransport::BindReadable(QObject* receiver, ReadableHandler handler)
{
    receiver_ = receiver;
    handler_ = std::move(handler);
}

void FakeTransport::UnbindReadable(QObject* receiver)
{
    if (receiver_ == receiver) {
        receiver_.clear();
        handler_ = nullptr;
    }
}

void FakeTransport::Deliver(int count)
{
    if (receiver_ && handler_)
        handler_(count);
}
