#pragma once
// One change of the universal page as a typed value, from the text a user gives it. The front
// ends take the texts (hartcli's KEY=VALUE, the page's fields); the worker takes the plan.
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <optional>

namespace hart {

struct UniversalPlan {
    std::optional<QString> Tag;   // 18, with the descriptor and date the device holds
    std::optional<QString> Descriptor;   // 18
    std::optional<std::array<uint8_t, 3>> Date;   // 18: day, month, year - 1900
    std::optional<QString> Message;   // 17
    std::optional<QString> LongTag;   // 22
    std::optional<uint8_t> PollingAddress;   // 6
    std::optional<uint8_t> LoopCurrentMode;   // 6: 1 the loop current follows the PV, 0 parked
    std::optional<float> Damping;   // 34, s
    std::optional<std::array<float, 2>> Range;   // 35: lower, upper, in the range's unit
    std::optional<uint8_t> PvUnit;   // 44
    std::optional<float> Trim4;   // 45: the current measured at 4 mA
    std::optional<float> Trim20;   // 46: the current measured at 20 mA
    std::optional<float> LoopCurrent;   // 40: fixed current in mA, 0 back to the measured one
    bool ResetConfigChanged = false;   // 38

    bool Empty() const;
    // The commands the plan sends, in the order the worker sends them.
    QVector<int> Commands() const;
};

// The keys a plan takes, as hartcli names them: tag, descriptor, message, date, long-tag,
// poll-address, loop-current-mode, damping, range, pv-unit, trim-4ma, trim-20ma.
QVector<QString> UniversalPlanKeys();
// Takes `text` for `key` into `plan`; false with the reason in `error` (Russian through the
// translation, context "UniversalPlan") when the key is unknown or the text is not a value of it.
bool TakeUniversalValue(const QString& key, const QString& text, UniversalPlan& plan, QString* error);
// The plan's changes as lines "what: value" for a confirmation that names them.
QStringList DescribeUniversalPlan(const UniversalPlan& plan);

}   // namespace hart
