#pragma once
// A scripted line for unit tests of the transaction: each request written is recorded, and the
// test's answer comes back as the pieces it names, each piece read on its own. No port, no timing
// of a real line; the pty suites keep those.
#include "link/LineTransport.h"

#include <QByteArray>
#include <QList>
#include <condition_variable>
#include <functional>
#include <mutex>

class FakeTransport : public LineTransport {
public:
    // Called on the writing thread; the pieces are delivered in order. Empty = silence.
    using Answer = std::function<QList<QByteArray>(const QByteArray& request)>;

    FakeTransport() = default;
    FakeTransport(const FakeTransport&) = delete;
    FakeTransport& operator=(const FakeTransport&) = delete;

    void SetAnswer(Answer answer);
    // Every Write from now on throws as a broken port does.
    void FailWrites(const char* reason);
    void Open() { open_ = true; }

    QList<QByteArray> Requests() const;
    bool HartLineAsked() const { return hartLine_; }

    bool Connected() const override { return open_; }
    int Write(const uint8_t* bytes, int count) override;
    int Read(uint8_t* buffer, int count) override;
    bool WaitReadable(int timeoutMs) override;
    void WakeReader() override;
    void AbortAllAsync() override { WakeReader(); }
    void Close() override { open_ = false; }
    QString LineName() const override { return QStringLiteral("fake"); }
    void UseHartLine() override { hartLine_ = true; }

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    bool woken_ = false;
    Answer answer_;
    const char* failure_ = nullptr;
    QList<QByteArray> requests_;
    QList<QByteArray> inbox_;   // pieces not yet read
    bool open_ = false;
    bool hartLine_ = false;
};
