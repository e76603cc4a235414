// Save, change, compare and restore against the simulated gauge, talking to it command by command.
#include "SimDevice.h"
#include "catalogue/clProperties.h"
#include "link/Encodings.h"
#include "snapshot/SnapshotCompare.h"
#include "snapshot/SnapshotJson.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {
constexpr uint8_t rcWriteProtected = 7;

class Bench {
public:
    Bench()
        : catalogue(QCoreApplication::applicationDirPath() + QStringLiteral("/data/10-3.ini"))
    {
    }

    hartsim::Device::Answer Send(uint8_t command, const hartsim::Bytes& data = {})
    {
        return device.Handle(command, data, seconds += 1.0);
    }

    // Every catalogue code through command 33, four to a request, stored as the reply handler does.
    void ReadAll()
    {
        for (int i = 0; i < catalogue.Count(); i += 4) {
            hartsim::Bytes codes(4, 250);
            for (int k = 0; k < 4 && i + k < catalogue.Count(); ++k)
                codes[k] = catalogue.Item(i + k).Code;
            const auto a = Send(33, codes);
            QVERIFY2(a.code == 0, qPrintable(QString::number(a.code)));
            for (int k = 0; k < 4; ++k)
                catalogue.SetValue(a.data[6 * k], FloatFromBigEndian(&a.data[6 * k + 2]), a.data[6 * k + 1]);
        }
    }

    // A row's text through the same conversion and command as a parameter write; the response code.
    uint8_t Write(uint8_t code, const QString& text)
    {
        hartsim::Bytes d(8, 0);
        d[0] = code;
        d[2] = catalogue.FindUnitCode(code);
        FloatToBigEndian(catalogue.ParseValue(code, text), &d[3]);
        d[7] = 0xF0;
        const auto a = Send(79, d);
        if (a.code == 0)
            catalogue.SetValue(a.data[0], FloatFromBigEndian(&a.data[3]), a.data[2]);
        return a.code;
    }

    // A planned row as the worker sends it: the file's bits with the file's unit.
    uint8_t WriteItem(const ::WriteItem& item)
    {
        hartsim::Bytes d(8, 0);
        d[0] = item.Code;
        d[2] = item.UnitCode;
        FloatToBigEndian(item.Value, &d[3]);
        d[7] = 0xF0;
        return Send(79, d).code;
    }

    void SetAccess(uint8_t level)
    {
        hartsim::Bytes d {level, uint8_t(level + 14), 250, 0, 0, 0, 0};
        FloatToBigEndian(1234.0f, &d[3]);
        QCOMPARE(int(Send(182, d).code), 0);
    }

    SnapshotIdentity Identity()
    {
        const auto a = Send(0);
        return IdentityFromCommand0(QByteArray(reinterpret_cast<const char*>(a.data.data()), int(a.data.size())));
    }

    float DeviceValue(uint8_t code)
    {
        const auto a = Send(33, {code, 250, 250, 250});
        return FloatFromBigEndian(&a.data[2]);
    }

    hartsim::Device device {hartsim::DeviceOptions {}};
    clProperties catalogue;
    double seconds = 0;
};

QStringList Codes(const QVector<ValueDifference>& d)
{
    QStringList out;
    for (const ValueDifference& v : d)
        out.append(QString::number(v.Code));
    return out;
}
}   // namespace

class TestSnapshotSim : public QObject {
    Q_OBJECT
private slots:
    void saveChangeCompareRestore();
};

void TestSnapshotSim::saveChangeCompareRestore()
{
    Bench b;
    QVERIFY(b.catalogue.Count() > 0);
    const SnapshotIdentity identity = b.Identity();
    QCOMPARE(identity.DeviceType, 10);
    b.ReadAll();
    const float upper = b.DeviceValue(140), damping = b.DeviceValue(6);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("before.json"));
    QString error;
    QVERIFY2(
        SaveSnapshot(path, TakeSnapshot(b.catalogue, identity, std::nullopt, QString()), &error), qPrintable(error));
    const std::optional<Snapshot> file = LoadSnapshot(path, &error);
    QVERIFY2(file, qPrintable(error));
    QVERIFY(CheckCompatibility(b.Identity(), file->Identity, false).Warnings.isEmpty());

    b.SetAccess(231);
    QCOMPARE(int(b.Write(140, QStringLiteral("4.2"))), 0);
    QCOMPARE(int(b.Write(6, QStringLiteral("2.5"))), 0);
    b.SetAccess(230);
    b.ReadAll();
    QCOMPARE(Codes(CompareWithSnapshot(b.catalogue, *file)), QStringList({"140", "6"}));

    // The device forbids metrological changes again: the plan says so, and the device confirms it.
    RestorePlan plan = PlanRestore(b.catalogue, *file);
    QCOMPARE(plan.Rows.size(), 2);
    QVERIFY(plan.Access == AccessNeed::Needed);
    QCOMPARE(int(b.WriteItem(WriteItemsOf(plan.Rows).first())), int(rcWriteProtected));

    b.SetAccess(231);
    b.ReadAll();
    plan = PlanRestore(b.catalogue, *file);
    QVERIFY(plan.Access == AccessNeed::Granted);
    for (const ::WriteItem& item : WriteItemsOf(plan.Rows))
        QCOMPARE(int(b.WriteItem(item)), 0);
    b.SetAccess(230);
    b.ReadAll();
    QCOMPARE(Codes(CompareWithSnapshot(b.catalogue, *file)), QStringList());
    QVERIFY(SameBits(b.DeviceValue(140), upper));
    QVERIFY(SameBits(b.DeviceValue(6), damping));
}

QTEST_GUILESS_MAIN(TestSnapshotSim)
#include "test_snapshot_sim.moc"
