// opRunStop: reads four device variables over and over and slips one command in between reads.
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "link/LineTransport.h"
#include "session/DeviceFamily.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"

namespace {

constexpr int32_t ReadCommand = 33;

// An empty slot asks for nothing the device knows.
constexpr uint8_t NoVariableCode = 250;

std::array<uint8_t, 4> SlotCodesOf(DeviceSession& session)
{
    std::array<uint8_t, 4> codes {};
    const clProperties& catalogue = session.Catalogue();
    const VariableSlotsT& variables = session.Slots();
    for (int k = 0; k < 4; ++k) {
        const int entry = variables.Entry[k];
        codes[k] = entry >= 0 && entry < catalogue.Count() ? catalogue.Item(entry).Code : NoVariableCode;
    }
    return codes;
}

}   // namespace

void FindThread::StartBurstMode()
{
    BurstFlag = false;
    std::array<uint8_t, 4> codes {};
    Synchronize([&] { codes = SlotCodesOf(Session()); });
    BuildLong(107, codes.data(), 4);
    int16_t r = Transact();
    if (r == 0) {
        const uint8_t command = ReadCommand;
        BuildLong(108, &command, 1);
        r = Transact();
    }
    if (r == 0) {
        const uint8_t on = 1;
        BuildLong(109, &on, 1);
        r = Transact();
    }
    if (r != 0) {
        hart::ExchangeEvent event;
        event.Type = hart::EventType::BurstStartFailed;
        event.Command = Send.Command();
        event.ResponseCode = r;
        Note(event);
        abort_ = true;
        throw AbortException();
    }
    BurstFlag = true;
}

bool FindThread::BuildReadoutRequest()
{
    // The numbers were taken when the command was asked for; one that was not a number ends the loop.
    const LoopCommand& c = currentLoop_;
    auto number = [&](int k) {
        if (c.NotANumber)
            throw ConversionError::NotAFloat(*c.NotANumber);
        return c.Values[k];
    };
    uint8_t data[9] = {};
    if (!familyDevice_ && hart::IsFamilyLoopCommand(CurrentCommand)) {
        Note(hart::NotForThisDevice(CurrentCommand == 83 ? 83 : 82));
        CurrentCommand = ReadCommand;   // the loop reads on
    }
    switch (CurrentCommand) {
    case 35:
        UpperRangeRefresh = true;
        LowerRangeRefresh = true;
        data[0] = c.UnitCode;
        FloatToBigEndian(number(0), data + 1);
        FloatToBigEndian(number(1), data + 5);
        BuildLong(35, data, 9);
        return true;
    case 36:
    case 37:
    case 38:
    case 42:
    case 43: BuildLong(uint8_t(CurrentCommand)); return true;
    case 40:
        FloatToBigEndian(number(0), data);
        BuildLong(40, data, 4);
        return true;
    case 45:
    case 46:
        (CurrentCommand == 45 ? Trim4Refresh : Trim20Refresh) = true;
        FloatToBigEndian(number(0), data);
        BuildLong(uint8_t(CurrentCommand), data, 4);
        return true;
    case 83: BuildLong(83, data, 1); return true;
    case 400:
        FloatToBigEndian(0.0f, data);
        BuildLong(40, data, 4);
        return true;
    case 821:
    case 822:
        data[0] = 0;
        data[1] = CurrentCommand == 821 ? 2 : 1;
        data[2] = c.UnitCode;
        FloatToBigEndian(number(0), data + 3);
        BuildLong(82, data, 7);
        return true;
    default: break;
    }
    CurrentCommand = ReadCommand;
    if (BurstFlag) {
        // Never sent: the command byte tells the receive path which burst frame completes the wait.
        BuildLong(ReadCommand, data, 4);
        return false;
    }
    if (!FirstPass) {
        // The pause before the request goes with this one, so the line stays quiet as long but the
        // worker wakes once; a stop request cuts it short.
        Pause(hart::timing::ReadoutPauseMs() + (port_->PausesBeforeRequest() ? hart::timing::RequestPauseMs() : 0));
        skipRequestPause_ = true;
    }
    if (FirstPass) {
        const uint8_t firstCodes[4] = {201, 202, 140, 141};
        BuildLong(ReadCommand, firstCodes, 4);
    } else {
        // The selection as the last read's hand-over took it; after a failed read, as it is now.
        if (!nextSlots_)
            Synchronize([&] { nextSlots_ = SlotCodesOf(Session()); });
        BuildLong(ReadCommand, nextSlots_->data(), 4);
        nextSlots_.reset();
    }
    return false;
}

void FindThread::TakeLoopCommand()
{
    currentLoop_ = TakeCommand();
    CurrentCommand = currentLoop_.Number != NoPendingCommand ? currentLoop_.Number : ReadCommand;
}

void FindThread::RunReadout()
{
    if (BurstFlag)
        StartBurstMode();
    // Taken, not just read: a command pressed during the burst set-up must run once, not twice.
    currentLoop_ = TakeCommand();
    CurrentCommand = currentLoop_.Number;
    FirstPass = true;
    for (;;) {
        const bool oneShot = BuildReadoutRequest();
        // A burst frame too short for its slots is no read, as a short reply is not.
        const int16_t r = BurstFlag && CurrentCommand == ReadCommand ? CheckedForShow(AwaitBurstFrame(ReadCommand))
                                                                     : TransactForShow();
        CheckAbort();
        if (WriteFailed)
            return;   // its red line is in the log; a loop that cannot write only repeats it
        if (r == 0) {
            if (CurrentCommand == ReadCommand) {
                UpdateTimeRefresh = true;
            } else if (oneShot) {
                hart::ExchangeEvent event;
                event.Type = hart::EventType::LoopCommandDone;
                event.Command = CurrentCommand;
                Note(event);
            }
            Synchronize([this] {
                ShowReply();
                RefreshWindow();
                nextSlots_ = SlotCodesOf(Session());   // what the next read asks for
            });
        }
        if (r != 0 && r != -1)
            Note(RefusalOfReply(r));
        if (CurrentCommand == ReadCommand) {
            ReadFailuresInRow = r == 0 ? 0 : ReadFailuresInRow + 1;
            // Each silence has been noted as it came; the last one ends the loop as its outcome.
            if (r == -1 && MaxReadFailures > 0 && ReadFailuresInRow >= MaxReadFailures)
                return;
        }
        // A refused first-pass read is reported once, not repeated: asking again at once would
        // flood the line and never reach the selected variables.
        if (r == 0 || r == -1 || CurrentCommand == ReadCommand)
            FirstPass = false;
        TakeLoopCommand();
    }
}
