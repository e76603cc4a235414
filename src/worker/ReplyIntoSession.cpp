// A reply into the session (the window renders the identity from there) and into edit texts, by
// its command number; and the calibration page redrawn from the catalogue.
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QTime>
#include <algorithm>

int FindThread::ReplyDataNeeded(const clReceive& reply)
{
    return hart::decode::NeededLength(reply.Command(), reply.Data(), reply.DataLength());
}

int16_t FindThread::CheckedForShow(int16_t result) const
{
    if (result == 0 && ReplySnapshot().DataLength() < ReplyDataNeeded(ReplySnapshot()))
        return 5;
    return result;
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
    MainView& main = *Main();
    DeviceSession& session = Session();
    // The operations refuse a short reply before they get here; the session refuses it too, so
    // no caller reads past the frame.
    if (!session.ApplyReply(reply.Command(), reply.Data(), reply.DataLength()))
        return;
    switch (reply.Command()) {
    case 0:
        std::copy(session.Identity().Ids.Address.begin(), session.Identity().Ids.Address.end(), DeviceAddress);
        break;
    case 33:
        if (OperationType == opRunStop) {
            const std::array<bool, 8> bits = *session.BurstBits();
            for (int bit = 0; bit < 8; ++bit)
                main.SetBurstBit(bit, bits[bit]);
        }
        break;
    case 40: main.SetFieldText(Field::EFixed, FormatFixed(*session.FixedCurrent())); break;
    default: break;
    }
}

void FindThread::RefreshWindow()
{
    MainView& main = *Main();
    const clProperties& catalogue = Session().Catalogue();
    auto showUpperRange = [&] {
        main.SetFieldText(Field::Ehbp, catalogue.ValueTextFor(140));
        const QString unit = catalogue.UnitTextFor(140);
        main.SetFieldText(Field::Lhbp, unit);
        main.SetFieldText(Field::Lhl, unit);
    };
    auto showLowerRange = [&] {
        main.SetFieldText(Field::Elbp, catalogue.ValueTextFor(141));
        const QString unit = catalogue.UnitTextFor(141);
        main.SetFieldText(Field::Llbp, unit);
        main.SetFieldText(Field::Lll, unit);
    };
    const QString none = QStringLiteral("-");

    if (FirstPass) {
        // The first read of a run asked for the trim points and the range only.
        if (const QString lower = catalogue.ValueTextFor(202); lower != none)
            main.SetFieldText(Field::eLL, lower);
        if (const QString upper = catalogue.ValueTextFor(201); upper != none)
            main.SetFieldText(Field::eLH, upper);
        showUpperRange();
        showLowerRange();
        return;
    }

    main.ComboBoxChange();
    if (UpperRangeRefresh)
        showUpperRange();
    if (LowerRangeRefresh)
        showLowerRange();
    if (Trim4Refresh)
        main.SetFieldText(Field::eCL, catalogue.ValueTextFor(147));
    if (Trim20Refresh)
        main.SetFieldText(Field::eCH, catalogue.ValueTextFor(148));
    if (UpdateTimeRefresh) {
        main.SetFieldText(Field::Edit1, QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        Session().NoteReadoutCycle();
    }
    main.RefreshParamPage();
    UpperRangeRefresh = LowerRangeRefresh = Trim4Refresh = Trim20Refresh = UpdateTimeRefresh = false;
}
