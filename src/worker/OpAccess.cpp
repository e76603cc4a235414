// opModeChange and opCommand: the device family's service command 182 with a sub-command and a number.
#include "link/Encodings.h"
#include "worker/FindThread.h"

void FindThread::RunCommand182()
{
    const bool modeChange = operation_ == opModeChange;
    ProgressStep = 100;
    const Command182 request = std::exchange(command182_, Command182());
    uint8_t data[7];
    data[0] = request.SubCommand;
    data[1] = uint8_t(request.SubCommand + 14);
    data[2] = 250;
    FloatToBigEndian(request.Number, data + 3);
    BuildLong(182, data, 7);
    const int16_t r = Transact();
    Step();
    if (r == 0) {
        Note(modeChange ? hart::EventType::AccessChanged : hart::EventType::CommandDone);
    } else if (r != -1) {
        hart::ExchangeEvent event;
        event.Type = modeChange ? hart::EventType::AccessNotChanged : hart::EventType::CommandNotDone;
        event.Command = 182;
        event.ResponseCode = ReplySnapshot().Status() & 0xFF;
        Note(event);
    }
}
