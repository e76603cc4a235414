#include "session/DeviceSession.h"

#include "catalogue/CatalogueCodes.h"
#include "platform/AppPaths.h"

namespace {
constexpr uint8_t MilliampereUnit = 39;
}   // namespace

DeviceSession::DeviceSession(QObject* parent)
    : QObject(parent)
{
}

DeviceSession::~DeviceSession() = default;

QString DeviceSession::CatalogueFileName() const
{
    return QString::number(identity_.Ids.DeviceType) + QLatin1Char('-')
        + QString::number(identity_.Ids.SoftwareRevision) + QStringLiteral(".ini");
}

clProperties& DeviceSession::Catalogue()
{
    return const_cast<clProperties&>(std::as_const(*this).Catalogue());
}

const clProperties& DeviceSession::Catalogue() const
{
    if (!catalogue_)
        catalogue_ = std::make_unique<clProperties>(CatalogueFile(QStringLiteral("param.ini")));
    return *catalogue_;
}

void DeviceSession::LoadCatalogue(const QString& path)
{
    // The old catalogue empties the unit table as it goes, so it must go before the new one loads.
    catalogue_.reset();
    catalogue_ = std::make_unique<clProperties>(path);

    // The slots referred to entries of the catalogue just destroyed.
    VariableSlotsT& variables = Slots();
    for (int& entry : variables.Entry)
        entry = -1;
    int measured = 0;
    for (int i = 0; i < catalogue_->Count(); ++i) {
        Properties& entry = catalogue_->Item(i);
        if (entry.Group != 0)
            continue;
        entry.MeasuredIndex = measured;
        if (measured < 4)
            variables.Entry[measured] = i;
        ++measured;
    }
    emit CatalogueLoaded();
}

void DeviceSession::SetValue(uint8_t code, float value, uint8_t unitCode)
{
    Catalogue().SetValue(code, value, unitCode);
    emit ValueChanged(code);
}

bool DeviceSession::ApplyReply(uint8_t command, const uint8_t* data, int length)
{
    namespace decode = hart::decode;
    if (length < decode::NeededLength(command, data, length))
        return false;
    switch (command) {
    case 0: {
        const decode::Identity ids = *decode::DecodeIdentity(data, length);
        // Another device's universal values are not this one's.
        const bool otherDevice = !identity_.Found || identity_.Ids.Address != ids.Address;
        identity_ = DeviceIdentity();
        identity_.Found = true;
        identity_.Ids = ids;
        identity_.Command0Data = QByteArray(reinterpret_cast<const char*>(data), length);
        emit IdentityChanged();
        if (otherDevice && universal_.Read) {
            universal_ = hart::UniversalValues();
            emit UniversalRead();
        }
        return true;
    }
    case 7:
        identity_.Polling = decode::DecodePollingAddress(data, length);
        emit IdentityChanged();
        SetValue(LoopCurrentModeCode, float(identity_.Polling->LoopCurrentMode), KeepUnitCode);
        return true;
    case 12:
        identity_.Message = decode::DecodeMessage(data, length);
        emit IdentityChanged();
        return true;
    case 13:
        identity_.Tag = decode::DecodeTagDescriptorDate(data, length);
        emit IdentityChanged();
        return true;
    case 33: {
        burstBits_ = decode::DecodeBurstBits(data, length);
        const QVector<decode::Variable> variables = *decode::DecodeVariables(data, length);
        for (const decode::Variable& v : variables)
            SetValue(v.Code, v.Value, v.UnitCode);
        return true;
    }
    case 35: {
        const decode::Range range = *decode::DecodeRange(data, length);
        SetValue(UpperRangeCode, range.Upper, range.UnitCode);
        SetValue(LowerRangeCode, range.Lower, range.UnitCode);
        return true;
    }
    case 40: fixedCurrent_ = decode::DecodeCurrent(data, length); return true;
    case 48:
        additionalStatus_ = QByteArray(reinterpret_cast<const char*>(data), length);
        return true;
    case 45: SetValue(Trim4Code, *decode::DecodeCurrent(data, length), MilliampereUnit); return true;
    case 46: SetValue(Trim20Code, *decode::DecodeCurrent(data, length), MilliampereUnit); return true;
    case 71: SetValue(DeviceLockCode, float(*decode::DecodeLock(data, length)), KeepUnitCode); return true;
    case 79: {
        const decode::Variable v = *decode::DecodeWrittenVariable(data, length);
        SetValue(v.Code, v.Value, v.UnitCode);
        return true;
    }
    default: return false;
    }
}

void DeviceSession::ApplyVariable(const hart::decode::Variable& variable)
{
    SetValue(variable.Code, variable.Value, variable.UnitCode);
}

void DeviceSession::SetTablePointCount(int32_t count)
{
    calTable_.CalReadCount = count;
    SetValue(PointCountCode, float(count), EmptyUnitCode);
    emit TablePointCountRead(count);
    emit CalTableChanged();
}

void DeviceSession::SetReplyStatus(uint8_t deviceStatus, uint8_t responseCode)
{
    deviceStatus_ = deviceStatus;
    responseCode_ = responseCode;
    emit StatusReceived();
}

void DeviceSession::SetWrittenPointCount(int32_t count)
{
    SetValue(PointCountCode, float(count), EmptyUnitCode);
    emit CalTableChanged();
}

void DeviceSession::SetTablePoint(const hart::decode::TablePoint& point)
{
    calTable_.CalTableRead[point.Index] = {point.Level, point.Code};
    emit TablePointRead(point.Index);
    emit CalTableChanged();
}
