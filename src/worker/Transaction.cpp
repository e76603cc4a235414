// The transaction engine: requests built and sent, the line's bytes cut into frames, and the
// one frame that answers the request handed over to the waiting worker.
#include "worker/FindThread.h"

#include "link/FrameLayout.h"
#include "link/FrameRecorder.h"
#include "link/LineTransport.h"
#include "session/DeviceFamily.h"
#include "worker/ResponseCodes.h"
#include "worker/Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstring>
#include <mutex>

// Off unless asked for: a loop logs every frame.
Q_LOGGING_CATEGORY(lcFrames, "hart.frames", QtInfoMsg)

namespace {

// A burst frame (delimiter 0x01 or 0x81) is the device talking on its own. Taken as the answer to a
// request it would fill the request's slots with the burst variables and leave the asked ones unread.
bool IsBurstFrame(const clReceive& frame)
{
    uint32_t i = 0;
    while (i < frame.Length() && frame.Bytes()[i] == 0xFF)
        ++i;
    return i < frame.Length() && (frame.Bytes()[i] & 0x7F) == 0x01;
}

}   // namespace

void FindThread::BuildLong(uint8_t command, const uint8_t* data, uint8_t count)
{
    Send.BuildLongFrame(5, address_.data(), command, data, count);
}

void FindThread::BuildShort(uint8_t pollingAddress, uint8_t command, const uint8_t* data, uint8_t count)
{
    Send.BuildShortFrame(5, pollingAddress, command, data, count);
}

// ---- transaction -----------------------------------------------------------------------------

int FindThread::ReplyWaitMs() const
{
    return Limits.ReplyWaitMs >= 0 ? Limits.ReplyWaitMs : hart::timing::ReplyWaitMs();
}

int FindThread::Attempts() const
{
    return Limits.Attempts > 0 ? Limits.Attempts : hart::timing::Attempts();
}

int16_t FindThread::Transact()
{
    namespace timing = hart::timing;
    WriteFailed = false;
    replyShort_ = false;
    lastFailure_ = hart::ExchangeEvent();
    lastFailure_.Type = hart::EventType::NoReply;
    lastFailure_.Command = Send.Command();
    lastFailure_.Attempts = Attempts();
    auto disarm = [this] {
        std::lock_guard<std::mutex> lock(replyMutex_);
        awaiting_ = false;
    };
    // The family's own command numbers mean something else to another manufacturer's device.
    if (!familyDevice_ && hart::IsDeviceSpecificCommand(Send.Command())) {
        lastFailure_ = hart::NotForThisDevice(Send.Command());
        result_.LastFailure = lastFailure_;
        Note(lastFailure_);
        return -1;
    }
    int asksLeft = timing::BusyAsks();
    try {
        for (int attempt = 0; attempt < Attempts(); ++attempt) {
            if (attempt > 0)
                hart::trace::Retry(attempt + 1);
            if (BurstFlag) {
                // The next burst frame; none is no error. The request goes into the gap after it.
                burstSeen_ = false;
                PumpLine(timing::BurstPreWaitMs(), [this] { return burstSeen_; });
            } else if ((!std::exchange(skipRequestPause_, false) || attempt > 0) && port_->PausesBeforeRequest()) {
                Pause(timing::RequestPauseMs());
            }
            CheckAbort();
            ArmCapture(Send.Command(), false);
            // An Abort between the check above and the reset would otherwise wait out a whole reply.
            CheckAbort();
            hart::trace::Request(Send.Bytes(), int(Send.Length()), port_->OverTcp());
            if (lcFrames().isDebugEnabled()) {
                QByteArray sent(reinterpret_cast<const char*>(Send.Bytes()), int(Send.Length()));
                MaskSecrets(sent);   // the password of command 182 reaches no log
                qCDebug(lcFrames).noquote() << "sent:" << sent.toHex(' ');
            }
            port_->Write(Send.Bytes(), int(Send.Length()));
            if (AwaitCapture(ReplyWaitMs(), expected_.longAddress)) {
                CheckAbort();
                int busyCommand = Send.Command();
                int busyCode = -1;
                if (TakeCapture()) {
                    pendingStatus_ = uint16_t(StatusWord & 0xFFFF);
                    result_.DeviceStatus = uint8_t(StatusWord >> 8);
                    result_.LastResponseCode = uint8_t(StatusWord & 0xFF);
                    const int code = int(StatusWord & 0xFF);
                    if (!hart::response::AskAgain(code))
                        return int16_t(code);
                    busyCode = code;
                } else if (const std::optional<LineRefusal> refusal = port_->TakeRefusal()) {
                    // The I/O system in front would not pass the request on: asking again changes
                    // nothing, unless it was busy or is still at it.
                    if (!hart::response::AskAgain(refusal->ResponseCode)) {
                        disarm();
                        lastFailure_ = hart::ExchangeEvent();
                        lastFailure_.Type = hart::EventType::IoSystemRefused;
                        lastFailure_.Command = refusal->Command;
                        lastFailure_.ResponseCode = refusal->ResponseCode;
                        lastFailure_.Parameter = Send.Command();
                        lastFailure_.Attempts = attempt + 1;
                        break;
                    }
                    busyCommand = refusal->Command;
                    busyCode = refusal->ResponseCode;
                }
                if (busyCode >= 0) {
                    // Busy, or a delayed response started or running: the device has not refused,
                    // so the same request goes again (a few times), each ask said.
                    const int code = busyCode;
                    hart::ExchangeEvent ask;
                    ask.Command = busyCommand;
                    ask.ResponseCode = code;
                    ask.Attempts = timing::BusyAsks() - asksLeft + 1;
                    if (asksLeft-- <= 0) {
                        disarm();
                        ask.Type = hart::EventType::DeviceBusy;
                        ask.Attempts = timing::BusyAsks() + 1;
                        lastFailure_ = ask;
                        break;
                    }
                    ask.Type = hart::EventType::AskingAgain;
                    Note(ask);
                    Pause(timing::BusyPauseMs());
                    skipRequestPause_ = true;
                    attempt = -1;   // a fresh ask: its own attempts at getting a reply
                    continue;
                }
            }
        }
        disarm();
    } catch (const AbortException&) {
        disarm();
        throw;
    } catch (const std::exception& e) {
        disarm();
        if (abort_)
            throw AbortException();
        WriteFailed = true;
        lastFailure_.Type = hart::EventType::SendFailed;
        lastFailure_.Detail = port_->LineName();
        lastFailure_.Reason = QString::fromLocal8Bit(e.what());
    }
    result_.LastFailure = lastFailure_;
    // Discovery and the scan poll silent addresses: they say what matters themselves.
    if (operation_ != opDeviceFound && operation_ != opDeviceScan)
        Note(lastFailure_);
    return -1;
}

bool FindThread::AwaitCapture(int timeoutMs, std::optional<bool> longReply)
{
    QElapsedTimer clock;
    clock.start();
    const int charUs = port_->CharTimeUs();
    if (longReply && linePaced_ && charUs > 0) {
        // On a line that has shown its pace, no reply can end before its shortest frame has passed:
        // two preambles, delimiter, address, command, byte count, two status bytes, checksum.
        const int shortest = 2 + 1 + (*longReply ? 5 : 1) + 1 + 1 + 2 + 1;
        Sleep(std::min(timeoutMs, (shortest - 1) * charUs / 1000));
    }
    readsOfFrame_ = 0;
    // A refusal by the I/O system in front ends the wait as a reply would.
    const bool captured = PumpLine(int(std::max<qint64>(0, timeoutMs - clock.elapsed())), [this] {
        {
            std::lock_guard<std::mutex> lock(replyMutex_);
            if (captured_)
                return true;
        }
        return port_->HasRefusal();
    });
    // A frame that came in several reads came at the line's pace.
    if (captured)
        linePaced_ = readsOfFrame_ > 1;
    return captured;
}

bool FindThread::PumpLine(int timeoutMs, const std::function<bool()>& done, bool returnOnAbort)
{
    QElapsedTimer clock;
    clock.start();
    auto aborted = [&] {
        if (!abort_)
            return false;
        if (returnOnAbort)
            return true;
        throw AbortException();
    };
    const int charUs = port_->CharTimeUs();
    qint64 lastByteMs = 0;
    for (;;) {
        // What has come in first: bytes read late are bytes all the same.
        uint8_t bytes[256];
        int n = 0;
        bool read = false;
        while ((n = port_->Read(bytes, int(sizeof bytes))) > 0) {
            lastByteMs = clock.elapsed();
            ReceiveBytes(bytes, n);
            read = true;
        }
        readsOfFrame_ += read ? 1 : 0;
        if (done && done())
            return true;
        if (aborted())
            return false;
        // Rounded up, so the last fraction of a millisecond is slept, not spun.
        const qint64 left = (qint64(timeoutMs) * 1000000 - clock.nsecsElapsed() + 999999) / 1000000;
        if (left <= 0)
            return false;
        if (!port_->Connected()) {
            Sleep(int(left));   // nothing to read on a closed line
            continue;
        }
        const int missing = assembler_.Missing();
        if (missing >= 2 && charUs > 0) {
            // The rest of the frame takes its time on the line: sleep through all but its last
            // byte instead of waking for each, and wake with the last one.
            Sleep(int(std::min<qint64>(left, qint64(missing - 1) * charUs / 1000)));
            if (port_->WaitReadable(0))
                continue;
        }
        const bool gathering = assembler_.Gathering();
        const qint64 gapLeft = hart::timing::FrameGapMs() - (clock.elapsed() - lastByteMs);
        const int wait = int(gathering ? std::max<qint64>(0, std::min(left, gapLeft)) : left);
        if (!port_->WaitReadable(wait)) {
            if (aborted())
                return false;
            if (gathering && clock.elapsed() - lastByteMs >= hart::timing::FrameGapMs())
                LineQuiet();
        }
    }
}

void FindThread::ArmCapture(uint8_t command, bool burstFrame)
{
    // What the request asks for, read here on the worker: the receive path never reads `Send`.
    Expectation e;
    e.command = command;
    e.burst = burstFrame;
    const uint8_t* b = Send.Bytes();
    const int length = int(Send.Length());
    int i = 0;
    while (i < length && b[i] == 0xFF)
        ++i;
    if (i < length) {
        e.longAddress = (b[i] & 0x80) != 0;
        const int addressLength = e.longAddress ? 5 : 1;
        const int countAt = i + 1 + addressLength + 1;
        if (countAt < length) {
            std::memcpy(e.address, b + i + 1, size_t(addressLength));
            e.dataCount = std::min<int>(b[countAt], length - countAt - 2);
            if (e.dataCount > 0)
                std::memcpy(e.data, b + countAt + 1, size_t(e.dataCount));
            else
                e.dataCount = 0;
        }
    }
    // Whatever came before this request cannot be its reply: it is still cut (the frame monitor
    // shows it, a burst frame still says the device bursts), then dropped.
    uint8_t waiting[256];
    int n = 0;
    while ((n = port_->Read(waiting, int(sizeof waiting))) > 0)
        ReceiveBytes(waiting, n);
    std::lock_guard<std::mutex> lock(replyMutex_);
    awaiting_ = true;
    captured_ = false;
    expected_ = e;
    assembler_.Reset();
}

bool FindThread::TakeCapture()
{
    std::lock_guard<std::mutex> lock(replyMutex_);
    awaiting_ = false;
    if (captured_)
        StatusWord = snapshot_.Status();
    return captured_;
}

int16_t FindThread::AwaitBurstFrame(uint8_t command)
{
    replyShort_ = false;
    ArmCapture(command, true);
    const bool signalled = AwaitCapture(hart::timing::BurstWaitMs());
    const bool captured = TakeCapture();
    CheckAbort();
    if (!signalled || !captured) {
        Note(hart::EventType::BurstSilent);
        return -1;
    }
    pendingStatus_ = uint16_t(StatusWord & 0xFFFF);
    result_.DeviceStatus = uint8_t(StatusWord >> 8);
    result_.LastResponseCode = uint8_t(StatusWord & 0xFF);
    return int16_t(StatusWord & 0xFF);
}

void FindThread::LineQuiet()
{
    assembler_.LineSilent([this](const uint8_t* f, int length, bool ok) { OnFrame(f, length, ok); });
}

void FindThread::ReceiveBytes(const uint8_t* bytes, int count)
{
    if (count > 0)
        hart::trace::BytesArrived();
    assembler_.Push(bytes, count, [this](const uint8_t* f, int length, bool ok) { OnFrame(f, length, ok); });
}

namespace {

// The frame monitor speaks the interface's language; the debug log keeps the short English reason.
QString DroppedReasonText(const char* reason)
{
    static const std::pair<const char*, QString> texts[] = {
        {"bad checksum", hart::trace::BadChecksum},
        {"other command", hart::trace::WrongCommand},
        {"other device", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "ответ другого устройства"))},
        {"other master", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "ответ другому мастеру"))},
        {"other variables", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "ответ о других переменных"))},
        {"other parameter", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "ответ о другом параметре"))},
        {"other point", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "ответ о другой точке"))},
        {"not a reply", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "не ответ"))},
        {"burst frame", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "кадр пакетного режима"))},
        {"not a burst frame", QString::fromUtf8(QT_TRANSLATE_NOOP("DroppedReason", "не кадр пакетного режима"))},
    };
    for (const auto& [key, text] : texts)
        if (std::strcmp(key, reason) == 0)
            return text;
    return QString::fromLatin1(reason);
}

}   // namespace

void FindThread::NoteDroppedFrame(const QByteArray& frame, const char* reason)
{
    qCDebug(lcFrames).noquote() << "dropped:" << reason << frame.toHex(' ');
    hart::trace::Dropped(frame, DroppedReasonText(reason));
}

const char* FindThread::Mismatch(const Expectation& expected, const clReceive& frame)
{
    if (IsBurstFrame(frame) != expected.burst)
        return expected.burst ? "not a burst frame" : "burst frame";
    if (frame.Command() != expected.command)
        return "other command";
    // The device asked, masters and burst bit aside; on a multidrop loop another one may answer.
    const uint8_t* a = frame.Address();
    const int addressLength = frame.IsLongAddress() ? 5 : 1;
    if (frame.IsLongAddress() != expected.longAddress || (a[0] & 0x3F) != (expected.address[0] & 0x3F)
        || std::memcmp(a + 1, expected.address + 1, size_t(addressLength - 1)) != 0)
        return "other device";
    // A reply carries the master bit of the request it answers; burst frames take turns.
    if (!expected.burst && (a[0] & 0x80) != (expected.address[0] & 0x80))
        return "other master";
    if (expected.burst)
        return nullptr;
    // Replies that name what they answer must name what was asked: a late or doubled reply to the
    // request before has the same command number.
    const uint8_t* d = frame.Data();
    const int n = frame.DataLength();
    switch (expected.command) {
    case 33:
        for (int k = 0; k < expected.dataCount && k < 4; ++k)
            if (n > 6 * k && d[6 * k] != expected.data[k])
                return "other variables";
        break;
    case 79:
        if (expected.dataCount >= 1 && n >= 1 && d[0] != expected.data[0])
            return "other parameter";
        break;
    case 183:
    case 184:
        // Point requests (byte 0 = 0) are answered with the point index.
        if (expected.dataCount >= 2 && expected.data[0] == 0 && n >= 1 && d[0] != expected.data[1])
            return "other point";
        break;
    default: break;
    }
    return nullptr;
}

void FindThread::OnFrame(const uint8_t* bytes, int length, bool checksumOk)
{
    const auto frame = [&] { return QByteArray(reinterpret_cast<const char*>(bytes), length); };
    if (!checksumOk) {
        NoteDroppedFrame(frame(), "bad checksum");
        return;
    }
    reply_.Load(bytes, uint32_t(length));
    if (!reply_.IsValid()) {
        // Too few preambles, no room for the status bytes, or command 254/255.
        NoteDroppedFrame(frame(), "not a reply");
        return;
    }
    hart::trace::Reply(*port_, frame());
    qCDebug(lcFrames).noquote() << "received:" << frame().toHex(' ');
    if ((reply_.FirstAddressByte() & 0xC0) == 0x40) {
        BurstFlag = true;
        burstSeen_ = true;
    }
    const char* reason = nullptr;
    {
        std::lock_guard<std::mutex> lock(replyMutex_);
        if (!awaiting_ || captured_)
            return;
        reason = Mismatch(expected_, reply_);
        if (!reason) {
            snapshot_ = reply_;
            captured_ = true;
            return;
        }
    }
    // A well-formed reply that answers none of this operation's requests. Burst frames are the
    // loop's normal traffic in burst mode and are not counted.
    if (!IsBurstFrame(reply_))
        ++droppedFrames_;
    NoteDroppedFrame(frame(), reason);
}
