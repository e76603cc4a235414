// The level gauge's calibration table: read (183), write (184) and the calibration run (182/8, then
// the timer code 199 over and over). Levels travel as big-endian singles, but the point count and
// the timer codes are 32-bit integers with the least significant byte first, mixed within a point.
#include "caltable/CalLevelText.h"
#include "caltable/TCalPoint.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"

#include <QDate>
#include <cstring>

namespace {

constexpr uint8_t ReadTableCommand = 183;
constexpr uint8_t WriteTableCommand = 184;
constexpr uint8_t SaveMinimaCommand = 182;
constexpr uint8_t ReadVariablesCommand = 33;
constexpr uint8_t TimerCodeVariable = 199;
constexpr int MinTablePoints = 2;
constexpr uint8_t Fill = 0xFA;

// Data bytes each reply must carry before its fields are read.
constexpr int CountReplyLength = 4;
constexpr int ReadPointReplyLength = 9;
constexpr int WritePointReplyLength = 1;
constexpr int VariableReplyLength = 6;

using hart::decode::Int32FromLittleEndian;

void Int32ToLittleEndian(int32_t value, uint8_t* bytes)
{
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = uint8_t(v >> (8 * i));
}

int RoundedStep(double quotient)
{
    return int(quotient + 0.5);
}

// Day, month and year - 1900 of the local date; false before 2000, when the bytes keep their fill.
bool TodayHartDate(uint8_t date[3])
{
    const QDate today = QDate::currentDate();
    if (today.year() < 2000)
        return false;
    date[0] = uint8_t(today.day());
    date[1] = uint8_t(today.month());
    date[2] = uint8_t(today.year() - 1900);
    return true;
}

}   // namespace

// ---- operations (worker thread) ----------------------------------------------------------

int16_t FindThread::TableRequest(uint8_t command, const uint8_t* data, uint8_t count, int needed)
{
    BuildLong(command, data, count);
    const int16_t r = Transact();
    // Never read past what the device sent.
    return r == 0 && ReplySnapshot().DataLength() < needed ? ShortReply() : r;
}

void FindThread::EndTableExchange(int16_t result, bool ok, hart::EventType success, hart::EventType failure)
{
    // Transact has said why there was no reply; a refusal is said here.
    if (result != 0 && result != -1)
        Note(RefusalOfReply(result));
    Note(ok ? success : failure);
    Synchronize([this] { RefreshCalPage(); });
}

void FindThread::ReadCalTable()
{
    CalTableState& table = Session().CalTable();
    ProgressStep = 10;
    ReadHeaderFlag = 1;
    bool tableFault = false;   // a count or point index that does not fit the table
    int16_t r = 0;
    for (;;) {
        uint8_t data[10];
        std::memset(data, Fill, sizeof data);
        if (ReadHeaderFlag == 1) {
            data[0] = 1;
            r = TableRequest(ReadTableCommand, data, 1, CountReplyLength);
        } else {
            data[0] = 0;
            data[1] = uint8_t(TablePointIndex);
            r = TableRequest(ReadTableCommand, data, 2, ReadPointReplyLength);
        }
        const clReceive& reply = ReplySnapshot();
        if (r == 0) {
            if (ReadHeaderFlag == 1) {
                // A count outside the table would divide by zero below or overrun the table.
                const int32_t n = Int32FromLittleEndian(reply.Data());
                if (n < MinTablePoints || n > MaxCalPoints) {
                    hart::ExchangeEvent event;
                    event.Type = hart::EventType::TableBadCount;
                    event.Command = ReadTableCommand;
                    event.Parameter = n;
                    Note(event);
                    tableFault = true;
                    break;
                }
                Synchronize([this] { ShowCalReply(); });
                Step();
                ReadHeaderFlag = 0;
                TablePointIndex = 0;
                ProgressStep = RoundedStep(90.0 / (table.CalReadCount - 1));
                continue;
            }
            const int index = reply.Data()[0];
            if (index >= MaxCalPoints || index >= table.CalReadCount) {
                hart::ExchangeEvent event;
                event.Type = hart::EventType::TableBadIndex;
                event.Command = ReadTableCommand;
                event.Parameter = index;
                Note(event);
                tableFault = true;
            } else {
                Synchronize([this] { ShowCalReply(); });
            }
            Step();
            if (++TablePointIndex >= table.CalReadCount)
                break;
            continue;
        }
        break;
    }
    // An ignored point leaves its row empty: the grid is not the table the device holds.
    EndTableExchange(r, r == 0 && !tableFault, hart::EventType::TableRead, hart::EventType::TableReadFailed);
}

void FindThread::WriteCalTable()
{
    const CalTableState& table = Session().CalTable();
    ProgressStep = RoundedStep(100.0 / table.CalWriteCount);
    WriteHeaderFlag = 1;
    int16_t r = 0;
    for (;;) {
        uint8_t data[10];
        std::memset(data, Fill, sizeof data);
        if (WriteHeaderFlag == 1) {
            data[0] = 1;
            Int32ToLittleEndian(table.CalWriteCount, data + 1);
            TodayHartDate(data + 5);
            r = TableRequest(WriteTableCommand, data, 8, CountReplyLength);
        } else {
            const TCalPoint& point = table.CalTableWrite[TablePointIndex];
            data[0] = 0;
            data[1] = uint8_t(TablePointIndex);
            FloatToBigEndian(point.Level, data + 2);
            Int32ToLittleEndian(point.Code, data + 6);
            r = TableRequest(WriteTableCommand, data, 10, WritePointReplyLength);
        }
        if (r == 0) {
            Synchronize([this] { ShowCalReply(); });
            Step();
            if (WriteHeaderFlag == 1) {
                WriteHeaderFlag = 0;
                TablePointIndex = 0;
            } else if (++TablePointIndex >= table.CalWriteCount) {
                break;
            }
            continue;
        }
        break;
    }
    EndTableExchange(r, r == 0, hart::EventType::TableWritten, hart::EventType::TableWriteFailed);
}

void FindThread::Calibr()
{
    // Read, not taken: a save that fails in the first cycle is still pending and is sent again.
    CurrentCommand = PeekCommand().Number;
    for (;;) {
        if (CurrentCommand == SaveMinimaCommand) {
            // Sub-command 8, 8 + 14, the fill byte, then the single 0.0.
            const uint8_t data[7] = {8, 22, Fill, 0, 0, 0, 0};
            BuildLong(SaveMinimaCommand, data, 7);
        } else {
            const uint8_t code = TimerCodeVariable;
            BuildLong(ReadVariablesCommand, &code, 1);
            if (!BurstFlag)
                Pause(hart::timing::RunPauseMs());
        }
        const int16_t command = int16_t(Send.Command());
        int16_t r;
        if (BurstFlag && command == ReadVariablesCommand)
            r = AwaitBurstFrame(ReadVariablesCommand);
        else
            r = Transact();
        CheckAbort();
        if (WriteFailed)
            return;   // its red line is in the log; a loop that cannot write only repeats it
        if (r == 0 && command == ReadVariablesCommand && ReplySnapshot().DataLength() < VariableReplyLength)
            r = ShortReply();
        if (r == 0) {
            if (command == ReadVariablesCommand) {
                UpdateTimeRefresh = true;
                CurrentCodeFlag = true;
            } else {
                TakeCommand();
                Note(hart::EventType::MinimaSaved);
            }
            Synchronize([this] {
                ShowCalReply();
                RefreshCalPage();
            });
        } else if (r != -1) {
            Note(RefusalOfReply(r));
        }
        const int32_t pending = TakeCommand().Number;
        CurrentCommand = pending != NoPendingCommand ? pending : ReadVariablesCommand;
    }
}

// ---- callbacks (window thread) -------------------------------------------------------------

void FindThread::ShowCalReply()
{
    ShowCalReply(ReplySnapshot());
}

void FindThread::ShowCalReply(const clReceive& reply)
{
    namespace decode = hart::decode;
    const uint8_t* d = reply.Data();
    const int length = reply.DataLength();
    DeviceSession& session = Session();
    switch (reply.Command()) {
    case ReadVariablesCommand:
        if (const auto variable = decode::DecodeVariableSlot(d, length))
            session.ApplyVariable(*variable);
        break;
    case ReadTableCommand:
        if (ReadHeaderFlag == 1) {
            const auto n = decode::DecodeTablePointCount(d, length);
            if (!n || *n < MinTablePoints || *n > MaxCalPoints)
                break;
            session.SetTablePointCount(*n);
        } else {
            const auto point = decode::DecodeTablePoint(d, length);
            if (!point || point->Index >= MaxCalPoints || point->Index >= session.CalTable().CalReadCount)
                break;
            session.SetTablePoint(*point);
        }
        break;
    case WriteTableCommand:
        if (WriteHeaderFlag == 1) {
            if (const auto n = decode::DecodeTablePointCount(d, length))
                session.SetWrittenPointCount(*n);
        } else if (length >= WritePointReplyLength) {
            session.NoteTablePointWritten(d[0]);
        }
        break;
    default: break;
    }
}

void FindThread::RefreshCalPage()
{
    RefreshHint hint;
    hint.Parameters = true;
    hint.TimerCode = std::exchange(CurrentCodeFlag, false);
    hint.RunTime = std::exchange(UpdateTimeRefresh, false);
    ForEachObserver([&](ExchangeObserver& o) { o.Refresh(hint); });
}
