#pragma once
// A MainView that records what the worker's callbacks do to the window.
#include "caltable/TCalPoint.h"
#include "catalogue/clProperties.h"
#include "worker/MainView.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class RecordingView : public MainView {
public:
    QList<QPair<int, QString>> log;
    bool status[5] = {};
    int statusUpdates = 0;
    int loopStopped = 0;

    void AddLogLine(int kind, const QString& text) override { log.append({kind, text}); }
    void SetSummaryText(int, const QString&) override {}
    QString SummaryText(int) const override { return {}; }
    void SetStatusRow(int row, bool checked) override
    {
        status[row] = checked;
        ++statusUpdates;
    }
    void SetFieldText(Field, const QString&) override {}
    QString FieldText(Field) const override { return {}; }
    void SetBurstBit(int, bool) override {}
    clProperties& Catalogue() override
    {
        if (!catalogue_)
            catalogue_ = std::make_unique<clProperties>(QStringLiteral("no-such-catalogue.ini"));
        return *catalogue_;
    }
    void SelectDeviceVariant(int, int) override {}
    void LoadCatalogue(const QString&) override {}
    void RefreshParamPage() override {}
    void ComboBoxChange() override {}
    int ParamRowCount() const override { return 0; }
    ParamRow ParamRowAt(int) const override { return {}; }
    void SetParamRowChecked(int, bool) override {}
    CalTableState& CalTable() override { return calTable_; }
    void SetCalGridRowCount(int) override {}
    void SetCalGridCell(int, int, const QString&) override {}
    void SetCalGridCurrentRow(int) override {}
    void LoopStopped() override { ++loopStopped; }

private:
    std::unique_ptr<clProperties> catalogue_;
    CalTableState calTable_;
};
