// opRunStop: reads four device variables over and over and slips one command in between reads.
#include "catalogue/ValueFormats.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"
#include "worker/Timing.h"

#include <QCoreApplication>

namespace {

constexpr int32_t ReadCommand = 33;

// An empty slot asks for nothing the device knows.
constexpr uint8_t NoVariableCode = 250;

void SlotCodes(DeviceSession& session, uint8_t codes[4])
{
    const clProperties& catalogue = session.Catalogue();
    const VariableSlotsT& variables = session.Slots();
    for (int k = 0; k < 4; ++k) {
        const int entry = variables.Entry[k];
        codes[k] = entry >= 0 && entry < catalogue.Count() ? catalogue.Item(entry).Code : NoVariableCode;
    }
}

}   // namespace

void FindThread::StartBurstMode()
{
    BurstFlag = false;
    uint8_t codes[4];
    Synchronize([&] { SlotCodes(Session(), codes); });
    BuildLong(107, codes, 4);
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
        Report(QCoreApplication::translate("OpReadout", "Невозможно запустить пакетный режим."), rkError);
        abort_ = true;
        throw AbortException();
    }
    BurstFlag = true;
}

QString FindThread::BuildReadoutRequest()
{
    // The boxes are read as they are now: what the user sees when the command goes out.
    auto number = [this](QString OneShotInputs::*box) {
        QString text;
        Synchronize([&] { text = Main()->OneShotCommandInputs().*box; });
        float value = 0.0f;
        if (!ParseFloat(text, value))
            throw ConversionError::NotAFloat(text);
        return value;
    };
    auto unitOf = [this](uint8_t code) {
        uint8_t unit = EmptyUnitCode;
        Synchronize([&] { unit = Session().Catalogue().FindUnitCode(code); });
        return unit;
    };
    uint8_t data[9] = {};
    switch (CurrentCommand) {
    case 35:
        UpperRangeRefresh = true;
        LowerRangeRefresh = true;
        data[0] = unitOf(141);
        FloatToBigEndian(number(&OneShotInputs::UpperRange), data + 1);
        FloatToBigEndian(number(&OneShotInputs::LowerRange), data + 5);
        BuildLong(35, data, 9);
        return QCoreApplication::translate("OpReadout", "Диапазон установлен");
    case 36: BuildLong(36); return QCoreApplication::translate("OpReadout", "Установлен уровень для 20 мА");
    case 37: BuildLong(37); return QCoreApplication::translate("OpReadout", "Установлен уровень для 4 мА");
    case 38: BuildLong(38); return QCoreApplication::translate("OpReadout", "Флаг изменения конфигурации сброшен");
    case 40:
        FloatToBigEndian(number(&OneShotInputs::FixedCurrent), data);
        BuildLong(40, data, 4);
        return QCoreApplication::translate("OpReadout", "Ток в петле фиксирован");
    case 42: BuildLong(42); return QCoreApplication::translate("OpReadout", "Перезапуск выполнен");
    case 43: BuildLong(43); return QCoreApplication::translate("OpReadout", "Выполнена установка нуля");
    case 45:
        Trim4Refresh = true;
        FloatToBigEndian(number(&OneShotInputs::Trim4), data);
        BuildLong(45, data, 4);
        return QCoreApplication::translate("OpReadout", "Ток 4 мА подстроен");
    case 46:
        Trim20Refresh = true;
        FloatToBigEndian(number(&OneShotInputs::Trim20), data);
        BuildLong(46, data, 4);
        return QCoreApplication::translate("OpReadout", "Ток 20 мА подстроен");
    case 83: BuildLong(83, data, 1); return QCoreApplication::translate("OpReadout", "Сброс подстройки выполнен");
    case 400:
        FloatToBigEndian(0.0f, data);
        BuildLong(40, data, 4);
        return QCoreApplication::translate("OpReadout", "Выход из режима фиксированного тока выполнен");
    case 821:
    case 822: {
        const bool upper = CurrentCommand == 821;
        data[0] = 0;
        data[1] = upper ? 2 : 1;
        data[2] = unitOf(upper ? 140 : 141);
        FloatToBigEndian(number(upper ? &OneShotInputs::UpperLimit : &OneShotInputs::LowerLimit), data + 3);
        BuildLong(82, data, 7);
        return upper ? QCoreApplication::translate("OpReadout", "Верхний предельный уровень установлен")
                     : QCoreApplication::translate("OpReadout", "Нижний предельный уровень установлен");
    }
    default: break;
    }
    CurrentCommand = ReadCommand;
    if (BurstFlag) {
        // Never sent: the command byte tells the receive path which burst frame completes the wait.
        BuildLong(ReadCommand, data, 4);
        return QString();
    }
    hWait_.Reset();
    QThread::yieldCurrentThread();
    if (!FirstPass && !AbortRequested())
        hWait_.Wait(hart::timing::ReadoutPauseMs());   // a stop request cuts it short
    if (FirstPass) {
        const uint8_t firstCodes[4] = {201, 202, 140, 141};
        BuildLong(ReadCommand, firstCodes, 4);
    } else {
        Synchronize([&] { SlotCodes(Session(), data); });
        BuildLong(ReadCommand, data, 4);
    }
    return QString();
}

void FindThread::RunReadout()
{
    if (BurstFlag)
        StartBurstMode();
    // Taken, not just read: a command pressed during the burst set-up must run once, not twice.
    CurrentCommand = TakePendingCommand();
    FirstPass = true;
    for (;;) {
        const QString success = BuildReadoutRequest();
        // A burst frame too short for its slots is no read, as a short reply is not.
        const int16_t r = BurstFlag && CurrentCommand == ReadCommand ? CheckedForShow(AwaitBurstFrame(ReadCommand))
                                                                     : TransactForShow();
        CheckAbort();
        if (WriteFailed)
            return;   // its red line is in the log; a loop that cannot write only repeats it
        if (r == 0) {
            if (CurrentCommand == ReadCommand)
                UpdateTimeRefresh = true;
            else
                Report(success, rkSuccess);
            Synchronize([this] {
                ShowReply();
                RefreshWindow();
            });
        }
        if (r != 0 && r != -1) {
            Report(DeviceErrorText(ReplySnapshot().Command(), r), rkError);
        }
        // A refused first-pass read is reported once, not repeated: asking again at once would
        // flood the line and never reach the selected variables.
        if (r == 0 || r == -1 || CurrentCommand == ReadCommand)
            FirstPass = false;
        const int32_t pending = TakePendingCommand();
        CurrentCommand = pending != NoPendingCommand ? pending : ReadCommand;
    }
}
