#pragma once
// A MainView with no window behind it: every call does nothing, and the session is its own. Headless front ends, tests and benchmarks override what they need.
#include "worker/MainView.h"

#include <memory>

class HeadlessView : public MainView {
public:
    void AddLogLine(int, const QString&) override { }
    void SetStatusRow(int, bool) override { }
    void SetFieldText(Field, const QString&) override { }
    void SetBurstBit(int, bool) override { }
    DeviceSession& Session() override
    {
        if (!session_)
            session_ = std::make_unique<DeviceSession>();
        return *session_;
    }
    void SelectDeviceVariant(int, int) override { }
    void RefreshParamPage() override { }
    void ComboBoxChange() override { }
    void SetParamRowChecked(int, bool) override { }
    void SetCalGridRowCount(int) override { }
    void SetCalGridCell(int, int, const QString&) override { }
    void SetCalGridCurrentRow(int) override { }
    void LoopStopped() override { }

private:
    std::unique_ptr<DeviceSession> session_;
};
