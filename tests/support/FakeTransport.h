#pragma once
// A scripted line for unit tests of the transaction: each request written is recorded, and the
// test's answer comes back as the pieces it names, each piece in a receive notification of its
// own on the thread that made the line. No port, no timing of a real line; the pty suites keep those.
#include "link/LineTransport.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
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
    void AbortAllAsync() override { }
    void Close() override { open_ = false; }
    QString LineName() const override { return QStringLiteral("fake"); }
    void UseHartLine() override { hartLine_ = true; }
    void BindReadable(QObject* receiver, ReadableHandler handler) override;
    void UnbindReadable(QObject* receiver) override;

private:
    void Deliver(int count);

    QObject home_;   // notifications run on its thread, as a port's do on the opener's
    mutable std::mutex mutex_;
    Answer answer_;
    const char* failure_ = nullptr;
    QList<QByteArray> requests_;
    QByteArray inbox_;
    QPointer<QObject> receiver_;
    ReadableHandler handler_;
    bool open_ = false;
    bool hartLine_ = false;
};
