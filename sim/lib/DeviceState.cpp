// The device's configuration as JSON, for the state file kept across runs.
#include "DeviceCodes.h"

#include <QJsonArray>

namespace hartsim {

namespace {
QJsonArray ToArray(const uint8_t* b, int n)
{
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(int(b[i]));
    return a;
}

void FromArray(const QJsonValue& v, uint8_t* b, int n)
{
    const QJsonArray a = v.toArray();
    if (a.size() != n)
        return;
    for (int i = 0; i < n; ++i)
        b[i] = uint8_t(a[i].toInt());
}
}   // namespace

QJsonObject Device::SaveState() const
{
    QJsonObject o;
    o["tag"] = QString::fromStdString(tag_);
    o["descriptor"] = QString::fromStdString(descriptor_);
    o["message"] = QString::fromStdString(message_);
    if (Foreign())
        o["longTag"] = QString::fromStdString(longTag_);
    o["date"] = ToArray(date_, 3);
    o["finalAssembly"] = double(finalAssembly_);
    o["pollingAddress"] = pollingAddress_;
    o["preambles"] = preambles_;
    o["loopMode"] = loopMode_;
    o["locked"] = locked_;
    o["upper"] = upper_;
    o["lower"] = lower_;
    o["damping"] = damping_;
    o["levelUnit"] = levelUnit_;
    o["probeLength"] = probeLength_;
    o["deadZone"] = deadZone_;
    o["levelOffset"] = levelOffset_;
    o["threshold1"] = threshold1_;
    o["threshold2"] = threshold2_;
    o["zeroTrim"] = zeroTrim_;
    o["trimUpper"] = trimUpper_;
    o["trimLower"] = trimLower_;
    o["trim4"] = trim4_;
    o["trim20"] = trim20_;
    o["configChanged"] = configChanged_;
    o["burstOn"] = burstOn_;
    o["burstCodes"] = ToArray(burstCodes_, 4);
    QJsonArray table;
    for (const CalPoint& p : table_)
        table.append(QJsonArray {double(p.level), p.code});
    o["table"] = table;
    o["tableDate"] = ToArray(tableDate_, 3);
    return o;
}

void Device::LoadState(const QJsonObject& o)
{
    auto f = [&o](const char* key, float& v) {
        if (o.contains(key))
            v = float(o[key].toDouble());
    };
    auto i = [&o](const char* key, int& v) {
        if (o.contains(key))
            v = o[key].toInt();
    };
    auto s = [&o](const char* key, std::string& v) {
        if (o.contains(key))
            v = o[key].toString().toStdString();
    };
    s("tag", tag_);
    s("descriptor", descriptor_);
    s("message", message_);
    if (Foreign())
        s("longTag", longTag_);
    FromArray(o["date"], date_, 3);
    if (o.contains("finalAssembly"))
        finalAssembly_ = uint32_t(o["finalAssembly"].toDouble()) & 0xFFFFFF;
    i("pollingAddress", pollingAddress_);
    i("preambles", preambles_);
    i("loopMode", loopMode_);
    i("locked", locked_);
    f("upper", upper_);
    f("lower", lower_);
    f("damping", damping_);
    if (o.contains("levelUnit"))
        levelUnit_ = uint8_t(o["levelUnit"].toInt());
    f("probeLength", probeLength_);
    f("deadZone", deadZone_);
    f("levelOffset", levelOffset_);
    f("threshold1", threshold1_);
    f("threshold2", threshold2_);
    f("zeroTrim", zeroTrim_);
    f("trimUpper", trimUpper_);
    f("trimLower", trimLower_);
    f("trim4", trim4_);
    f("trim20", trim20_);
    configChanged_ = o["configChanged"].toBool(configChanged_);
    burstOn_ = o["burstOn"].toBool(burstOn_);
    FromArray(o["burstCodes"], burstCodes_, 4);
    const QJsonArray table = o["table"].toArray();
    if (Gauge() && table.size() >= 2 && size_t(table.size()) <= codes::kMaxTablePoints) {
        table_.clear();
        for (const QJsonValue& v : table) {
            const QJsonArray p = v.toArray();
            table_.push_back(CalPoint {float(p[0].toDouble()), int32_t(p[1].toInt())});
        }
    }
    FromArray(o["tableDate"], tableDate_, 3);
}

}   // namespace hartsim
