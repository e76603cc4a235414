// A reply into summary rows, edit texts and catalogue values, by its command number; and the
// calibration page redrawn from the catalogue.
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QTime>

namespace {

// From this universal revision on, command 0 carries a 16-bit expanded device type in data
// bytes 1-2 and a 16-bit manufacturer code in bytes 17-18.
constexpr uint8_t ExpandedIdentityRevision = 7;

QString PhysicalLayerText(uint8_t code)
{
    switch (code) {
    case 0: return QStringLiteral("Bell 202 Current");
    case 1: return QStringLiteral("Bell 202 Voltage");
    case 2: return QStringLiteral("RS-485");
    case 3: return QStringLiteral("RS-232");
    case 6: return QStringLiteral("Special");
    default: return QStringLiteral("Unknown");
    }
}

QString HexText(const uint8_t* bytes, int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QString::asprintf("%.2x", bytes[i]);
    return text;
}

} // namespace

int FindThread::ReplyDataNeeded(const clReceive& reply)
{
    switch (reply.Command()) {
    case 0:
        // A device of a later revision puts its manufacturer after the serial number.
        return reply.DataLength() > 4 && reply.Data()[4] >= ExpandedIdentityRevision ? 19 : 12;
    case 7: return 2;
    case 12: return 24;
    case 13: return 21;
    case 33: return 24;   // four slots of six bytes
    case 35: return 9;
    case 40:
    case 45:
    case 46: return 4;
    case 71: return 1;
    case 79: return 7;
    default: return 0;
    }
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
    const clReceive& reply = ReplySnapshot();
    // The operations refuse a short reply before they get here; this keeps any other caller
    // from reading past the frame.
    if (reply.DataLength() < ReplyDataNeeded(reply))
        return;
    const uint8_t* d = reply.Data();
    MainView& main = *Main();
    clProperties& catalogue = main.Catalogue();
    switch (reply.Command()) {
    case 0: {
        // The device type names the catalogue: a later-revision device must not pass for one of
        // ours because the low byte of its expanded type happens to match.
        const bool expanded = d[4] >= ExpandedIdentityRevision;
        main.SetSummaryText(0, QString::number(expanded ? (d[17] << 8 | d[18]) : (d[1] & 0x3F)));
        main.SetSummaryText(1, QString::number(expanded ? (d[1] << 8 | d[2]) : d[2]));
        main.SetSummaryText(2, QStringLiteral("HART Revision ") + QString::number(d[4]));
        main.SetSummaryText(3, QString::number(d[5]));
        main.SetSummaryText(4, QString::number(d[6]));
        main.SetSummaryText(5, QString::number(d[7] >> 3));
        main.SetSummaryText(6, PhysicalLayerText(d[7] & 0x07));
        main.SetSummaryText(7, HexText(d + 9, 3));
        DeviceAddress[0] = d[1] & 0x3F;
        DeviceAddress[1] = d[2];
        DeviceAddress[2] = d[9];
        DeviceAddress[3] = d[10];
        DeviceAddress[4] = d[11];
        main.SetSummaryText(8, HexText(DeviceAddress, 5));
        break;
    }
    case 7:
        main.SetSummaryText(9, QString::number(d[0]));
        catalogue.SetValue(143, float(d[1]), KeepUnitCode);
        break;
    case 12:
        main.SetSummaryText(13, UnpackAscii(d, 24));
        break;
    case 13:
        main.SetSummaryText(10, HartDateText(d + 18));
        main.SetSummaryText(11, UnpackAscii(d, 6));
        main.SetSummaryText(12, UnpackAscii(d + 6, 12));
        break;
    case 33:
        for (int i = 0; i < 4; ++i)
            catalogue.SetValue(d[6 * i], FloatFromBigEndian(d + 6 * i + 2), d[6 * i + 1]);
        if (OperationType == opRunStop) {
            for (int bit = 0; bit < 8; ++bit)
                main.SetBurstBit(bit, (d[14] & (0x80 >> bit)) != 0);
        }
        break;
    case 35:
        catalogue.SetValue(140, FloatFromBigEndian(d + 1), d[0]);
        catalogue.SetValue(141, FloatFromBigEndian(d + 5), d[0]);
        break;
    case 40:
        main.SetFieldText(Field::EFixed, FormatFixed(FloatFromBigEndian(d)));
        break;
    case 45:
        catalogue.SetValue(147, FloatFromBigEndian(d), 39);
        break;
    case 46:
        catalogue.SetValue(148, FloatFromBigEndian(d), 39);
        break;
    case 71:
        catalogue.SetValue(144, float(d[0]), KeepUnitCode);
        break;
    case 79:
        catalogue.SetValue(d[0], FloatFromBigEndian(d + 3), d[2]);
        break;
    default:
        break;
    }
}

void FindThread::RefreshWindow()
{
    MainView& main = *Main();
    const clProperties& catalogue = main.Catalogue();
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
    if (UpdateTimeRefresh)
        main.SetFieldText(Field::Edit1, QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    main.RefreshParamPage();
    UpperRangeRefresh = LowerRangeRefresh = Trim4Refresh = Trim20Refresh = UpdateTimeRefresh = false;
}
