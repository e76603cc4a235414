#include "snapshot/SessionSnapshot.h"

#include "session/DeviceSession.h"

SnapshotIdentity IdentityFromSession(const DeviceIdentity& identity)
{
    SnapshotIdentity id = IdentityFromCommand0(identity.Command0Data);
    if (identity.Polling)
        id.PollingAddress = identity.Polling->Address;
    if (identity.Message)
        id.Message = *identity.Message;
    if (identity.Tag) {
        id.Tag = identity.Tag->Tag;
        id.Descriptor = identity.Tag->Descriptor;
        const auto& d = identity.Tag->Date;
        id.Date = QString::asprintf("%.2d.%.2d.%.4d", d[0], d[1], d[2] + 1900);
    }
    return id;
}

Snapshot SnapshotOfSession(DeviceSession& session, const QString& note, const QDateTime& taken)
{
    std::optional<QVector<TCalPoint>> table;
    const CalTableState& state = session.CalTable();
    if (state.CalReadCount > 0) {
        const int count = qMin<int>(state.CalReadCount, MaxCalPoints);
        table = QVector<TCalPoint>(state.CalTableRead, state.CalTableRead + count);
    }
    return TakeSnapshot(session.Catalogue(), IdentityFromSession(session.Identity()), table, note, taken);
}

int UnreadEntryCount(const DeviceSession& session)
{
    const clProperties& catalogue = session.Catalogue();
    int unread = 0;
    for (int i = 0; i < catalogue.Count(); ++i)
        unread += catalogue.Item(i).Valid ? 0 : 1;
    return unread;
}
