#include "session/UniversalPlan.h"

#include "link/Encodings.h"
#include "session/HartUnits.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QStringList>
#include <cmath>

namespace hart {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("UniversalPlan", text);
}

// A number in the C locale's notation or the interface's; finite only.
std::optional<float> Number(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    double d = QLocale::c().toDouble(t, &ok);
    if (!ok)
        d = QLocale().toDouble(t, &ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) > 3.4e38)
        return std::nullopt;
    return float(d);
}

std::optional<int> WholeNumber(const QString& text, int low, int high)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    if (!ok || v < low || v > high)
        return std::nullopt;
    return v;
}

bool PackedText(const QString& text, int bytes, const char* what, std::optional<QString>& into, QString* error)
{
    uint8_t packed[24];
    if (!PackAscii(text, bytes, packed)) {
        *error = QCoreApplication::translate(
            "UniversalPlan", "%1: не более %2 знаков из латинских заглавных букв, цифр и знаков препинания.")
                     .arg(Tr(what))
                     .arg(bytes / 3 * 4);
        return false;
    }
    into = text.toUpper();
    return true;
}

}   // namespace

bool UniversalPlan::Empty() const
{
    return Commands().isEmpty();
}

QVector<int> UniversalPlan::Commands() const
{
    QVector<int> c;
    if (Tag || Descriptor || Date)
        c << 18;
    if (Message)
        c << 17;
    if (LongTag)
        c << 22;
    if (PollingAddress || LoopCurrentMode)
        c << 6;
    if (Damping)
        c << 34;
    if (Range)
        c << 35;
    if (PvUnit)
        c << 44;
    if (Trim4)
        c << 45;
    if (Trim20)
        c << 46;
    if (ResetConfigChanged)
        c << 38;
    if (LoopCurrent)
        c << 40;
    return c;
}

QVector<QString> UniversalPlanKeys()
{
    return {"tag", "descriptor", "message", "date", "long-tag", "poll-address", "loop-current-mode", "damping", "range",
        "pv-unit", "trim-4ma", "trim-20ma"};
}

bool TakeUniversalValue(const QString& key, const QString& text, UniversalPlan& plan, QString* error)
{
    if (key == QLatin1String("tag"))
        return PackedText(text, 6, QT_TRANSLATE_NOOP("UniversalPlan", "Тэг"), plan.Tag, error);
    if (key == QLatin1String("descriptor"))
        return PackedText(text, 12, QT_TRANSLATE_NOOP("UniversalPlan", "Дескриптор"), plan.Descriptor, error);
    if (key == QLatin1String("message"))
        return PackedText(text, 24, QT_TRANSLATE_NOOP("UniversalPlan", "Сообщение"), plan.Message, error);
    if (key == QLatin1String("long-tag")) {
        bool latin = text.size() <= 32;
        for (QChar c : text)
            latin = latin && c.unicode() >= 0x20 && c.unicode() <= 0xFF && c.unicode() != 0x7F;
        if (!latin) {
            *error = QCoreApplication::translate("UniversalPlan", "Длинный тэг: не более 32 знаков ISO Latin-1.");
            return false;
        }
        plan.LongTag = text;
        return true;
    }
    if (key == QLatin1String("date")) {
        QDate date = QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
        if (!date.isValid())
            date = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!date.isValid() || date.year() < 1900 || date.year() > 2155) {
            *error
                = QCoreApplication::translate("UniversalPlan", "Дата «%1» не распознана: ДД.ММ.ГГГГ, годы 1900–2155.")
                      .arg(text);
            return false;
        }
        plan.Date = std::array<uint8_t, 3> {uint8_t(date.day()), uint8_t(date.month()), uint8_t(date.year() - 1900)};
        return true;
    }
    if (key == QLatin1String("poll-address")) {
        const std::optional<int> v = WholeNumber(text, 0, 63);
        if (!v) {
            *error = QCoreApplication::translate("UniversalPlan", "Адрес опроса «%1» не число от 0 до 63.").arg(text);
            return false;
        }
        plan.PollingAddress = uint8_t(*v);
        return true;
    }
    if (key == QLatin1String("loop-current-mode")) {
        const QString t = text.trimmed();
        if (t == QLatin1String("on") || t == QLatin1String("1"))
            plan.LoopCurrentMode = 1;
        else if (t == QLatin1String("off") || t == QLatin1String("0"))
            plan.LoopCurrentMode = 0;
        else {
            *error = QCoreApplication::translate("UniversalPlan", "Режим тока в петле «%1»: on или off.").arg(text);
            return false;
        }
        return true;
    }
    if (key == QLatin1String("damping")) {
        const std::optional<float> v = Number(text);
        if (!v || *v < 0) {
            *error = QCoreApplication::translate("UniversalPlan", "Демпфирование «%1» не число секунд не меньше 0.")
                         .arg(text);
            return false;
        }
        plan.Damping = *v;
        return true;
    }
    if (key == QLatin1String("range")) {
        const QStringList parts = text.split(QLatin1Char(':'));
        const std::optional<float> low = parts.size() == 2 ? Number(parts[0]) : std::nullopt;
        const std::optional<float> high = parts.size() == 2 ? Number(parts[1]) : std::nullopt;
        if (!low || !high || *low == *high) {
            *error = QCoreApplication::translate("UniversalPlan", "Диапазон «%1»: НИЖНИЙ:ВЕРХНИЙ, два разных числа.")
                         .arg(text);
            return false;
        }
        plan.Range = std::array<float, 2> {*low, *high};
        return true;
    }
    if (key == QLatin1String("pv-unit")) {
        std::optional<int> code = WholeNumber(text, 0, 255);
        if (!code) {
            const int bySymbol = UnitCodeOfSymbol(text.trimmed());
            if (bySymbol >= 0)
                code = bySymbol;
        }
        if (!code || *code >= 250) {
            *error = QCoreApplication::translate(
                "UniversalPlan", "Единица «%1» не код 0–249 и не обозначение из таблицы единиц.")
                         .arg(text);
            return false;
        }
        plan.PvUnit = uint8_t(*code);
        return true;
    }
    if (key == QLatin1String("trim-4ma") || key == QLatin1String("trim-20ma") || key == QLatin1String("loop-current")) {
        const std::optional<float> v = Number(text);
        if (!v || *v < 0 || *v > 25) {
            *error = QCoreApplication::translate("UniversalPlan", "Ток «%1» не число миллиампер от 0 до 25.").arg(text);
            return false;
        }
        (key == QLatin1String("trim-4ma")           ? plan.Trim4
                : key == QLatin1String("trim-20ma") ? plan.Trim20
                                                    : plan.LoopCurrent)
            = *v;
        return true;
    }
    *error = QCoreApplication::translate("UniversalPlan", "Неизвестный параметр «%1».").arg(key);
    return false;
}

QStringList DescribeUniversalPlan(const UniversalPlan& plan)
{
    const QLocale locale;
    const auto number = [&](float v) { return locale.toString(double(v), 'g', 7); };
    QStringList lines;
    if (plan.Tag)
        lines << QCoreApplication::translate("UniversalPlan", "Тэг: %1").arg(*plan.Tag);
    if (plan.Descriptor)
        lines << QCoreApplication::translate("UniversalPlan", "Дескриптор: %1").arg(*plan.Descriptor);
    if (plan.Date)
        lines << QCoreApplication::translate("UniversalPlan", "Дата: %1").arg(HartDateText(plan.Date->data()));
    if (plan.Message)
        lines << QCoreApplication::translate("UniversalPlan", "Сообщение: %1").arg(*plan.Message);
    if (plan.LongTag)
        lines << QCoreApplication::translate("UniversalPlan", "Длинный тэг: %1").arg(*plan.LongTag);
    if (plan.PollingAddress)
        lines << QCoreApplication::translate("UniversalPlan", "Адрес опроса: %1").arg(*plan.PollingAddress);
    if (plan.LoopCurrentMode)
        lines << QCoreApplication::translate("UniversalPlan", "Ток в петле: %1")
                     .arg(*plan.LoopCurrentMode
                             ? QCoreApplication::translate("UniversalPlan", "по первичной переменной")
                             : QCoreApplication::translate("UniversalPlan", "не используется"));
    if (plan.Damping)
        lines << QCoreApplication::translate("UniversalPlan", "Демпфирование: %1 с").arg(number(*plan.Damping));
    if (plan.Range)
        lines << QCoreApplication::translate("UniversalPlan", "Диапазон: %1 … %2")
                     .arg(number((*plan.Range)[0]), number((*plan.Range)[1]));
    if (plan.PvUnit)
        lines << QCoreApplication::translate("UniversalPlan", "Единица первичной переменной: %1")
                     .arg(UnitSymbolOrCode(*plan.PvUnit));
    if (plan.Trim4)
        lines
            << QCoreApplication::translate("UniversalPlan", "Подстройка 4 мА: измерено %1 мА").arg(number(*plan.Trim4));
    if (plan.Trim20)
        lines << QCoreApplication::translate("UniversalPlan", "Подстройка 20 мА: измерено %1 мА")
                     .arg(number(*plan.Trim20));
    if (plan.ResetConfigChanged)
        lines << QCoreApplication::translate("UniversalPlan", "Сброс флага изменения конфигурации");
    if (plan.LoopCurrent)
        lines << (*plan.LoopCurrent == 0.0f
                ? QCoreApplication::translate("UniversalPlan", "Ток в петле: измеряемый")
                : QCoreApplication::translate("UniversalPlan", "Ток в петле: фиксированный %1 мА")
                      .arg(number(*plan.LoopCurrent)));
    return lines;
}

}   // namespace hart
