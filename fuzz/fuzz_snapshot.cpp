// Snapshot files and table CSV files from outside: never a crash, and whatever is accepted writes
// back to a file that reads as the same thing.
// Input: first byte even = snapshot JSON, odd = table CSV; the rest is the file.
#include "FuzzCheck.h"
#include "snapshot/CalTableCsv.h"
#include "snapshot/SnapshotJson.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray file(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QString error;
    if (data[0] % 2 == 0) {
        const std::optional<Snapshot> s = SnapshotFromJson(file, &error);
        FUZZ_CHECK(s.has_value() == error.isEmpty());
        if (s) {
            const std::optional<Snapshot> again = SnapshotFromJson(SnapshotToJson(*s), &error);
            FUZZ_CHECK(again && *again == *s);
        }
    } else {
        const std::optional<QVector<TCalPoint>> t = CalTableFromCsv(file, &error);
        FUZZ_CHECK(t.has_value() == error.isEmpty());
        if (t) {
            FUZZ_CHECK(t->size() >= 2 && t->size() <= MaxCalPoints);
            for (int i = 1; i < t->size(); ++i)
                FUZZ_CHECK(t->at(i).Level > t->at(i - 1).Level && t->at(i).Code > t->at(i - 1).Code);
            const std::optional<QVector<TCalPoint>> again = CalTableFromCsv(CalTableToCsv(*t), &error);
            FUZZ_CHECK(again && again->size() == t->size());
            for (int i = 0; i < t->size(); ++i)
                FUZZ_CHECK(SameBits(again->at(i).Level, t->at(i).Level) && again->at(i).Code == t->at(i).Code);
        }
    }
    return 0;
}
