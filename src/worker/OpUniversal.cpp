// The universal page's read and writes: universal and common-practice commands only, which every
// HART device of revision 5, 6 or 7 understands, whoever made it.
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "session/UniversalDecoders.h"
#include "worker/FindThread.h"
#include "worker/ResponseCodes.h"

#include <cstring>

namespace {

// A warning (8 "set to nearest", 14 …) still carries the data the command answers with.
bool Answered(int code)
{
    return code == 0 || hart::response::MeaningOf(code).What == hart::response::Kind::Warning;
}

constexpr int LongTagLength = 32;
// Codes every revision-7 device gives its PV, SV, TV and QV as device variables.
constexpr uint8_t DynamicVariableCodes[4] = {246, 247, 248, 249};
constexpr uint8_t FirstDeviceVariables[4] = {0, 1, 2, 3};

}   // namespace

bool FindThread::UniversalRequest(
    uint8_t command, const uint8_t* data, uint8_t count, int needed, QVector<hart::UnreadCommand>& unread, bool& lost)
{
    BuildLong(command, data, count);
    int16_t r = Transact();
    Step();
    if (r == -1) {
        lost = true;
        return false;
    }
    if (Answered(r) && ReplySnapshot().DataLength() < needed)
        r = 5;   // a reply too short for its layout is a wrong byte count
    if (!Answered(r)) {
        unread.append({command, r});
        hart::ExchangeEvent event;
        event.Type = hart::EventType::UniversalUnread;
        event.Command = command;
        event.ResponseCode = r;
        Note(event);
        return false;
    }
    return true;
}

void FindThread::RunUniversalRead()
{
    namespace decode = hart::decode;
    ProgressStep = 7;
    hart::UniversalValues values;
    bool lost = false;
    const auto data = [this] { return ReplySnapshot().Data(); };
    const auto length = [this] { return ReplySnapshot().DataLength(); };
    const auto finish = [&](bool read) {
        values.Read = read;
        Synchronize([&] { Session().SetUniversal(values); });
        Note(read ? hart::EventType::UniversalRead : hart::EventType::UniversalReadFailed);
    };

    // Identity first: the revision says which commands and layouts follow.
    if (!UniversalRequest(0, nullptr, 0, 12, values.Unread, lost)) {
        finish(false);
        return;
    }
    Synchronize([this] { ShowReply(); });
    const decode::Identity identity = *decode::DecodeIdentity(data(), length());
    const int revision = identity.UniversalRevision;
    values.ConfigCounter = decode::DecodeConfigCounterOfIdentity(data(), length());

    for (uint8_t command : {uint8_t(7), uint8_t(12), uint8_t(13)}) {
        const int needed = decode::NeededLength(command, nullptr, 0);
        if (UniversalRequest(command, nullptr, 0, needed, values.Unread, lost))
            Synchronize([this] { ShowReply(); });
        if (lost)
            return finish(false);
    }
    if (revision >= 6) {
        if (UniversalRequest(20, nullptr, 0, LongTagLength, values.Unread, lost))
            values.LongTag = decode::DecodeLongTag(data(), length());
        if (lost)
            return finish(false);
    }
    if (UniversalRequest(1, nullptr, 0, 5, values.Unread, lost))
        values.PrimaryVariable = decode::DecodePrimaryVariable(data(), length());
    if (lost)
        return finish(false);
    if (UniversalRequest(2, nullptr, 0, 8, values.Unread, lost))
        values.Loop = decode::DecodeLoopCurrentPercent(data(), length());
    if (lost)
        return finish(false);
    if (UniversalRequest(3, nullptr, 0, 9, values.Unread, lost))
        values.Dynamic = decode::DecodeDynamicVariables(data(), length());
    if (lost)
        return finish(false);
    if (revision >= 6) {
        const uint8_t* codes = revision >= 7 ? DynamicVariableCodes : FirstDeviceVariables;
        if (UniversalRequest(9, codes, 4, 9, values.Unread, lost))
            values.Variables = decode::DecodeStatusVariables(data(), length(), 4);
        if (lost)
            return finish(false);
    }
    if (UniversalRequest(14, nullptr, 0, 16, values.Unread, lost))
        values.Limits = decode::DecodeSensorLimits(data(), length());
    if (lost)
        return finish(false);
    if (UniversalRequest(15, nullptr, 0, 16, values.Unread, lost))
        values.Range = decode::DecodeRangeInfo(data(), length());
    if (lost)
        return finish(false);
    if (UniversalRequest(16, nullptr, 0, 3, values.Unread, lost))
        values.FinalAssembly = decode::DecodeFinalAssembly(data(), length());
    if (lost)
        return finish(false);
    if (UniversalRequest(48, nullptr, 0, 1, values.Unread, lost)) {
        values.AdditionalStatus = decode::DecodeAdditionalStatus(data(), length());
        Synchronize([this] { ShowReply(); });
    }
    if (lost)
        return finish(false);
    finish(true);
}

bool FindThread::UniversalWriteRequest(uint8_t command, const uint8_t* data, uint8_t count, int needed)
{
    BuildLong(command, data, count);
    int16_t r = Transact();
    Step();
    if (r == -1)
        return false;
    if (Answered(r) && ReplySnapshot().DataLength() < needed)
        r = 5;
    if (!Answered(r)) {
        hart::ExchangeEvent event;
        event.Type = hart::EventType::UniversalNotWritten;
        event.Command = command;
        event.ResponseCode = r;
        Note(event);
        return false;
    }
    hart::ExchangeEvent event;
    event.Type = hart::EventType::UniversalWritten;
    event.Command = command;
    Note(event);
    return true;
}

void FindThread::RunUniversalWrite()
{
    namespace decode = hart::decode;
    const hart::UniversalPlan plan = std::exchange(universalPlan_, hart::UniversalPlan());
    const QVector<int> commands = plan.Commands();
    ProgressStep = commands.isEmpty() ? 100 : 100 / (2 * int(commands.size()));
    const auto data = [this] { return ReplySnapshot().Data(); };
    const auto length = [this] { return ReplySnapshot().DataLength(); };
    QVector<hart::UnreadCommand> unread;
    bool lost = false;
    // A refusal ends the write; so does a failed read of what the device holds beside a change.
    const auto fail = [&] { Note(hart::EventType::UniversalWriteFailed); };
    // The revision decides the layouts of 6 and 38.
    if (!UniversalRequest(0, nullptr, 0, 12, unread, lost))
        return fail();
    Synchronize([this] { ShowReply(); });
    const decode::Identity identity = *decode::DecodeIdentity(data(), length());
    const std::optional<uint16_t> counter = decode::DecodeConfigCounterOfIdentity(data(), length());
    const int revision = identity.UniversalRevision;

    if (plan.Tag || plan.Descriptor || plan.Date) {
        // Command 18 sets all three: the ones not changed go back as the device holds them.
        if (!UniversalRequest(13, nullptr, 0, 21, unread, lost))
            return fail();
        const decode::TagDescriptorDate held = *decode::DecodeTagDescriptorDate(data(), length());
        uint8_t block[21];
        if (!PackAscii(plan.Tag.value_or(held.Tag.trimmed()), 6, block)
            || !PackAscii(plan.Descriptor.value_or(held.Descriptor.trimmed()), 12, block + 6)) {
            hart::ExchangeEvent event;
            event.Type = hart::EventType::UniversalNotSupported;
            event.Command = 18;
            Note(event);
            return fail();
        }
        const std::array<uint8_t, 3> date = plan.Date.value_or(held.Date);
        std::memcpy(block + 18, date.data(), 3);
        if (!UniversalWriteRequest(18, block, 21, 21))
            return fail();
        Synchronize([&] { Session().ApplyReply(13, data(), length()); });
    }
    if (plan.Message) {
        uint8_t block[24];
        PackAscii(*plan.Message, 24, block);
        if (!UniversalWriteRequest(17, block, 24, 24))
            return fail();
        Synchronize([&] { Session().ApplyReply(12, data(), length()); });
    }
    if (plan.LongTag) {
        if (revision < 6) {
            hart::ExchangeEvent event;
            event.Type = hart::EventType::UniversalNotSupported;
            event.Command = 22;
            Note(event);
            return fail();
        }
        uint8_t block[LongTagLength] = {};
        const QByteArray latin = plan.LongTag->toLatin1().left(LongTagLength);
        std::memcpy(block, latin.constData(), size_t(latin.size()));
        if (!UniversalWriteRequest(22, block, LongTagLength, 0))
            return fail();
    }
    if (plan.PollingAddress || plan.LoopCurrentMode) {
        if (plan.LoopCurrentMode && revision < 6) {
            // Before revision 6 the address alone decides: 0 drives the current, others park it.
            hart::ExchangeEvent event;
            event.Type = hart::EventType::UniversalNotSupported;
            event.Command = 6;
            Note(event);
            return fail();
        }
        uint8_t block[2] = {plan.PollingAddress.value_or(0), plan.LoopCurrentMode.value_or(1)};
        if (!plan.PollingAddress || (revision >= 6 && !plan.LoopCurrentMode)) {
            if (!UniversalRequest(7, nullptr, 0, 2, unread, lost))
                return fail();
            const decode::PollingAddress held = *decode::DecodePollingAddress(data(), length());
            block[0] = plan.PollingAddress.value_or(held.Address);
            block[1] = plan.LoopCurrentMode.value_or(held.LoopCurrentMode);
        }
        if (!UniversalWriteRequest(6, block, revision >= 6 ? 2 : 1, 1))
            return fail();
    }
    if (plan.Damping) {
        uint8_t block[4];
        FloatToBigEndian(*plan.Damping, block);
        if (!UniversalWriteRequest(34, block, 4, 4))
            return fail();
    }
    if (plan.Range) {
        // The range travels in its own unit, which command 15 gives.
        if (!UniversalRequest(15, nullptr, 0, 16, unread, lost))
            return fail();
        uint8_t block[9];
        block[0] = decode::DecodeRangeInfo(data(), length())->UnitCode;
        FloatToBigEndian((*plan.Range)[1], block + 1);
        FloatToBigEndian((*plan.Range)[0], block + 5);
        if (!UniversalWriteRequest(35, block, 9, 9))
            return fail();
        Synchronize([&] { ShowReply(); });
    }
    if (plan.PvUnit) {
        const uint8_t unit = *plan.PvUnit;
        if (!UniversalWriteRequest(44, &unit, 1, 1))
            return fail();
    }
    for (const auto& [trim, command] : {std::pair {plan.Trim4, uint8_t(45)}, std::pair {plan.Trim20, uint8_t(46)}}) {
        if (!trim)
            continue;
        uint8_t block[4];
        FloatToBigEndian(*trim, block);
        if (!UniversalWriteRequest(command, block, 4, 4))
            return fail();
        Synchronize([&] { ShowReply(); });
    }
    if (plan.ResetConfigChanged) {
        // From revision 7 the counter says which change the master has seen.
        uint8_t block[2] = {uint8_t(counter.value_or(0) >> 8), uint8_t(counter.value_or(0))};
        if (!UniversalWriteRequest(38, block, revision >= 7 && counter ? 2 : 0, 0))
            return fail();
    }
    if (plan.LoopCurrent) {
        uint8_t block[4];
        FloatToBigEndian(*plan.LoopCurrent, block);
        if (!UniversalWriteRequest(40, block, 4, 4))
            return fail();
        Synchronize([&] { ShowReply(); });
    }
    Note(hart::EventType::UniversalWriteDone);
}
