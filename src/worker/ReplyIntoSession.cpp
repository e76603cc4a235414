// A reply into the session (the front ends render the identity and values from there), and which
// of the session's values a step has renewed.
#include "catalogue/clProperties.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"

int FindThread::ReplyDataNeeded(const clReceive& reply)
{
    return hart::decode::NeededLength(reply.Command(), reply.Data(), reply.DataLength());
}

int16_t FindThread::CheckedForShow(int16_t result)
{
    if (result == 0 && ReplySnapshot().DataLength() < ReplyDataNeeded(ReplySnapshot()))
        return ShortReply();
    return result;
}

hart::ExchangeEvent FindThread::RefusalOfReply(int16_t result) const
{
    if (!replyShort_)
        return hart::Refusal(ReplySnapshot().Command(), result);
    hart::ExchangeEvent event;
    event.Type = hart::EventType::ShortReply;
    event.Command = ReplySnapshot().Command();
    return event;
}

int16_t FindThread::TransactForShow()
{
    return CheckedForShow(Transact());
}

void FindThread::ShowReply()
{
    ShowReply(ReplySnapshot());
}

void FindThread::ShowReply(const clReceive& reply)
{
    // The operations refuse a short reply before they get here; the session refuses it too, so
    // no caller reads past the frame.
    if (!Session().ApplyReply(reply.Command(), reply.Data(), reply.DataLength()))
        return;
    if (reply.Command() == 0)
        address_ = Session().Address();
}

void FindThread::RefreshWindow()
{
    RefreshHint hint;
    if (FirstPass) {
        // The first read of a run asked for the trim points and the range only.
        hint.FirstPass = true;
        hint.UpperRange = hint.LowerRange = true;
    } else {
        hint.Readout = true;
        hint.UpperRange = UpperRangeRefresh;
        hint.LowerRange = LowerRangeRefresh;
        hint.Trim4 = Trim4Refresh;
        hint.Trim20 = Trim20Refresh;
        hint.ReadTime = UpdateTimeRefresh;
        hint.Parameters = true;
        UpperRangeRefresh = LowerRangeRefresh = Trim4Refresh = Trim20Refresh = UpdateTimeRefresh = false;
    }
    if (IsLoopOperation(operation_)) {
        const uint8_t command = ReplySnapshot().Command();
        hint.BurstBits = operation_ == opRunStop && command == 33 && Session().BurstBits().has_value();
        hint.FixedCurrent = command == 40 && Session().FixedCurrent().has_value();
    }
    ForEachObserver([&](ExchangeObserver& o) { o.Refresh(hint); });
    if (hint.ReadTime)
        Session().NoteReadoutCycle();
}
