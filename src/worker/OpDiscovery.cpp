// Finding the device: polling addresses 0..15, its identity, then its own catalogue and parameters.
#include "catalogue/clProperties.h"
#include "platform/AppPaths.h"
#include "worker/FindThread.h"
#include "worker/Globals.h"
#include "worker/MainView.h"

#include <QCoreApplication>

namespace {

constexpr uint32_t PollingAddresses = 16;

}   // namespace

void FindThread::RunDeviceFound()
{
    ProgressStep = 5;
    PollingAddress = 0;
    int16_t result = -1;
    do {
        BuildShort(uint8_t(PollingAddress), 0);
        result = TransactForShow();
        ++PollingAddress;
        Step();
    } while (result == -1 && PollingAddress < PollingAddresses);
    --PollingAddress;

    if (result == -1) {
        Report(QCoreApplication::translate("OpDiscovery", "Устройство не найдено."), rkError);
        return;
    }
    if (result > 0) {
        // The first device that answers is the one; an error from it ends the search.
        Report(DeviceErrorText(ReplySnapshot().Command(), result), rkError);
        return;
    }
    Step();
    Synchronize([this] { ShowReply(); });

    // The device has answered: an identity it does not give is said, not left as half-filled rows.
    for (uint8_t command : {uint8_t(7), uint8_t(12), uint8_t(13)}) {
        BuildLong(command);
        const int16_t result = TransactForShow();
        if (result > 0) {
            Report(DeviceErrorText(ReplySnapshot().Command(), result), rkError);
            return;
        }
        if (result == -1) {
            // The transaction keeps quiet during the search; its line is still the reason.
            Synchronize([this] { ShowResult(rkError, LastFailure()); });
            return;
        }
        Synchronize([this] {
            ShowReply();
            StepProgress();
        });
    }

    Report(QCoreApplication::translate("OpDiscovery", "Устройство найдено."), rkSuccess);
    Synchronize([this] { SelectDeviceCatalogue(); });
    RunDownload();
}

void FindThread::SelectDeviceCatalogue()
{
    MainView& main = *Main();
    DeviceSession& session = Session();
    const hart::decode::Identity& id = session.Identity().Ids;
    main.SelectDeviceVariant(id.DeviceType, id.SoftwareRevision);
    session.LoadCatalogue(CatalogueFile(session.CatalogueFileName()));
    if (!session.Catalogue().LoadError().isEmpty())
        main.AddLogLine(rkError, session.Catalogue().LoadError());
}
