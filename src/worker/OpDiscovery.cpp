// Finding the device: polling addresses 0..15 (or up to 63), its identity, then its own catalogue and parameters.
#include "catalogue/clProperties.h"
#include "hartip/SubDeviceScan.h"
#include "platform/AppPaths.h"
#include "session/DeviceFamily.h"
#include "session/DeviceSession.h"
#include "worker/FindThread.h"
#include "worker/Timing.h"

void FindThread::RunDeviceFound()
{
    // Sixteen addresses fill most of the bar; sixty-four take one percent each.
    ProgressStep = LastPollingAddress > uint32_t(hart::timing::LastShortPollingAddress) ? 1 : 5;
    PollingAddress = FirstPollingAddress;
    int16_t result = -1;
    do {
        BuildShort(uint8_t(PollingAddress), 0);
        result = TransactForShow();
        ++PollingAddress;
        Step();
    } while (result == -1 && PollingAddress <= LastPollingAddress && LastFailure().Type != hart::EventType::DeviceBusy
        && LastFailure().Type != hart::EventType::IoSystemRefused);
    --PollingAddress;

    // A device has answered, busy each time it was asked: it is there, and it is the one. An I/O
    // system that will not pass the request on answers so for every polling address.
    if (result == -1
        && (LastFailure().Type == hart::EventType::DeviceBusy
            || LastFailure().Type == hart::EventType::IoSystemRefused)) {
        NoteLastFailure();
        return;
    }
    if (result == -1) {
        Note(hart::EventType::DeviceNotFound);
        return;
    }
    if (result > 0) {
        // The first device that answers is the one; an error from it ends the search.
        Note(RefusalOfReply(result));
        return;
    }
    Step();
    Synchronize([this] { ShowReply(); });
    // An I/O system need not give the identity of a field device: it is asked first.
    if (ListsSubDevices && ListDevicesBehind())
        return;   // the front end chooses the device to talk to

    // The device has answered: an identity it does not give is said, not left as half-filled rows.
    for (uint8_t command : {uint8_t(7), uint8_t(12), uint8_t(13)}) {
        BuildLong(command);
        const int16_t result = TransactForShow();
        if (result > 0) {
            Note(RefusalOfReply(result));
            return;
        }
        if (result == -1) {
            // The transaction keeps quiet during the search; its line is still the reason.
            NoteLastFailure();
            return;
        }
        Synchronize([this] {
            ShowReply();
            StepProgress();
        });
    }

    Note(hart::EventType::DeviceFound);
    Synchronize([this] { SelectDeviceCatalogue(); });
    RunDownload();
}

bool FindThread::ListDevicesBehind()
{
    QVector<hart::ip::SubDevice> rows;
    if (!hart::ip::ListBehindDevice(*this, rows))
        return false;
    result_.SubDevices = rows;
    hart::ExchangeEvent event;
    event.Type = hart::EventType::SubDevicesListed;
    event.Parameter = int(rows.size()) - 1;   // the I/O system itself is the first row
    Note(event);
    return true;
}

void FindThread::SelectDeviceCatalogue()
{
    DeviceSession& session = Session();
    const hart::decode::Identity& id = session.Identity().Ids;
    familyDevice_ = IsOurFamily(id);
    const int variant = familyDevice_ ? int(id.DeviceType) : NoFamilyVariant;
    ForEachObserver([&](ExchangeObserver& o) { o.DeviceVariant(variant, id.SoftwareRevision); });
    if (!familyDevice_) {
        // The family's catalogues name codes the family's commands mean: another device gets the
        // general catalogue, read through the universal commands only.
        hart::ExchangeEvent event;
        event.Type = hart::EventType::ForeignDevice;
        hart::Record(result_, event);
        ShowEvent(event);
    }
    session.LoadCatalogue(CatalogueFile(familyDevice_ ? session.CatalogueFileName() : QStringLiteral("param.ini")));
    for (const hart::ExchangeEvent& event : CatalogueEvents(session.Catalogue())) {
        hart::Record(result_, event);
        ShowEvent(event);
    }
}

QVector<hart::ExchangeEvent> CatalogueEvents(const clProperties& catalogue)
{
    QVector<hart::ExchangeEvent> events;
    auto add = [&](hart::EventType type, const QString& line) {
        hart::ExchangeEvent event;
        event.Type = type;
        event.Detail = catalogue.LoadedPath();
        event.Reason = line;
        events.append(event);
    };
    if (!catalogue.FallbackNote().isEmpty())
        add(hart::EventType::CatalogueNote, catalogue.FallbackNote());
    if (!catalogue.LoadError().isEmpty())
        add(hart::EventType::CatalogueProblem, catalogue.LoadError());
    for (const QString& problem : catalogue.Problems())
        add(hart::EventType::CatalogueProblem, problem);
    // A line of the English file not taken leaves a Russian text: worth a note, not a damaged read.
    for (const QString& problem : catalogue.EnglishProblems())
        add(hart::EventType::CatalogueNote, problem);
    return events;
}
