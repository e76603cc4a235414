#pragma once
// The device status of the last reply in every output form: the status byte with its named bits
// and the response code, as numbers for scripts and as words for people.
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace hart::cli {

// The status of the last reply a run has seen (none before the first reply).
struct DeviceStatusSeen {
    std::optional<uint8_t> StatusByte;
    std::optional<uint8_t> ResponseCode;
};

// The machine names of the bits set in `status`, most significant first.
QStringList StatusBitNames(uint8_t status);
// {"status_byte": 192, "status_bits": ["device_malfunction", …], "response_code": 0}; nulls before a reply.
QJsonObject StatusJson(const DeviceStatusSeen& seen);
// The CSV columns after a verb's own: status_byte, status_bits (joined by "|"), response_code.
QStringList StatusCsvHeader();
QStringList StatusCsvFields(const DeviceStatusSeen& seen);
// "Состояние устройства: 0xC0 — неисправность устройства, конфигурация изменена."
QString StatusHumanLine(uint8_t status);
// What --fail-on-status fails on: a malfunction, a fixed loop current or a changed configuration.
bool StatusNeedsAttention(uint8_t status);

}   // namespace hart::cli
