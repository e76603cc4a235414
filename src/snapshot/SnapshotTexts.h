#pragma once
// A snapshot entry's texts as the user reads them. The file keeps the catalogue's Russian as it was
// stored; in English the name and list items come from the English file of the catalogue the
// snapshot names, the unit from the core's unit table.
#include "catalogue/CatalogueEnglish.h"
#include "snapshot/Snapshot.h"

struct ShownEntryTexts {
    QString Name;
    QString Unit;
    QString Value;
};

class SnapshotTexts {
public:
    explicit SnapshotTexts(const Snapshot& snapshot);
    ShownEntryTexts Of(const SnapshotEntry& entry) const;

private:
    CatalogueEnglish english_;
};
