#include "session/HartUnits.h"

#include <QCoreApplication>
#include <algorithm>
#include <iterator>

namespace {

struct Unit {
    int Code;
    const char* Russian;
};

// Sorted by code.
constexpr Unit units[] = {
    {1, QT_TRANSLATE_NOOP("HartUnits", "дюйм вод. ст. (68 °F)")},
    {2, QT_TRANSLATE_NOOP("HartUnits", "дюйм рт. ст.")},
    {3, QT_TRANSLATE_NOOP("HartUnits", "фут вод. ст.")},
    {4, QT_TRANSLATE_NOOP("HartUnits", "мм вод. ст. (68 °F)")},
    {5, QT_TRANSLATE_NOOP("HartUnits", "мм рт. ст.")},
    {6, QT_TRANSLATE_NOOP("HartUnits", "фунт/дюйм²")},
    {7, QT_TRANSLATE_NOOP("HartUnits", "бар")},
    {8, QT_TRANSLATE_NOOP("HartUnits", "мбар")},
    {9, QT_TRANSLATE_NOOP("HartUnits", "г/см²")},
    {10, QT_TRANSLATE_NOOP("HartUnits", "кг/см²")},
    {11, QT_TRANSLATE_NOOP("HartUnits", "Па")},
    {12, QT_TRANSLATE_NOOP("HartUnits", "кПа")},
    {13, QT_TRANSLATE_NOOP("HartUnits", "торр")},
    {14, QT_TRANSLATE_NOOP("HartUnits", "атм")},
    {15, QT_TRANSLATE_NOOP("HartUnits", "фут³/мин")},
    {16, QT_TRANSLATE_NOOP("HartUnits", "гал/мин")},
    {17, QT_TRANSLATE_NOOP("HartUnits", "л/мин")},
    {18, QT_TRANSLATE_NOOP("HartUnits", "англ. гал/мин")},
    {19, QT_TRANSLATE_NOOP("HartUnits", "м³/ч")},
    {20, QT_TRANSLATE_NOOP("HartUnits", "фут/с")},
    {21, QT_TRANSLATE_NOOP("HartUnits", "м/с")},
    {22, QT_TRANSLATE_NOOP("HartUnits", "гал/с")},
    {23, QT_TRANSLATE_NOOP("HartUnits", "млн гал/сут")},
    {24, QT_TRANSLATE_NOOP("HartUnits", "л/с")},
    {25, QT_TRANSLATE_NOOP("HartUnits", "млн л/сут")},
    {26, QT_TRANSLATE_NOOP("HartUnits", "фут³/с")},
    {27, QT_TRANSLATE_NOOP("HartUnits", "фут³/сут")},
    {28, QT_TRANSLATE_NOOP("HartUnits", "м³/с")},
    {29, QT_TRANSLATE_NOOP("HartUnits", "м³/сут")},
    {30, QT_TRANSLATE_NOOP("HartUnits", "англ. гал/ч")},
    {31, QT_TRANSLATE_NOOP("HartUnits", "англ. гал/сут")},
    {32, QT_TRANSLATE_NOOP("HartUnits", "°C")},
    {33, QT_TRANSLATE_NOOP("HartUnits", "°F")},
    {34, QT_TRANSLATE_NOOP("HartUnits", "°R")},
    {35, QT_TRANSLATE_NOOP("HartUnits", "К")},
    {36, QT_TRANSLATE_NOOP("HartUnits", "мВ")},
    {37, QT_TRANSLATE_NOOP("HartUnits", "Ом")},
    {38, QT_TRANSLATE_NOOP("HartUnits", "Гц")},
    {39, QT_TRANSLATE_NOOP("HartUnits", "мА")},
    {40, QT_TRANSLATE_NOOP("HartUnits", "гал")},
    {41, QT_TRANSLATE_NOOP("HartUnits", "л")},
    {42, QT_TRANSLATE_NOOP("HartUnits", "англ. гал")},
    {43, QT_TRANSLATE_NOOP("HartUnits", "м³")},
    {44, QT_TRANSLATE_NOOP("HartUnits", "фут")},
    {45, QT_TRANSLATE_NOOP("HartUnits", "м")},
    {46, QT_TRANSLATE_NOOP("HartUnits", "барр.")},
    {47, QT_TRANSLATE_NOOP("HartUnits", "дюйм")},
    {48, QT_TRANSLATE_NOOP("HartUnits", "см")},
    {49, QT_TRANSLATE_NOOP("HartUnits", "мм")},
    {50, QT_TRANSLATE_NOOP("HartUnits", "мин")},
    {51, QT_TRANSLATE_NOOP("HartUnits", "с")},
    {52, QT_TRANSLATE_NOOP("HartUnits", "ч")},
    {53, QT_TRANSLATE_NOOP("HartUnits", "сут")},
    {54, QT_TRANSLATE_NOOP("HartUnits", "сСт")},
    {55, QT_TRANSLATE_NOOP("HartUnits", "сП")},
    {56, QT_TRANSLATE_NOOP("HartUnits", "мкмо")},
    {57, QT_TRANSLATE_NOOP("HartUnits", "%")},
    {58, QT_TRANSLATE_NOOP("HartUnits", "В")},
    {59, QT_TRANSLATE_NOOP("HartUnits", "pH")},
    {60, QT_TRANSLATE_NOOP("HartUnits", "г")},
    {61, QT_TRANSLATE_NOOP("HartUnits", "кг")},
    {62, QT_TRANSLATE_NOOP("HartUnits", "т")},
    {63, QT_TRANSLATE_NOOP("HartUnits", "фунт")},
    {64, QT_TRANSLATE_NOOP("HartUnits", "кор. т")},
    {65, QT_TRANSLATE_NOOP("HartUnits", "дл. т")},
    {66, QT_TRANSLATE_NOOP("HartUnits", "мСм/см")},
    {67, QT_TRANSLATE_NOOP("HartUnits", "мкСм/см")},
    {68, QT_TRANSLATE_NOOP("HartUnits", "Н")},
    {69, QT_TRANSLATE_NOOP("HartUnits", "Н·м")},
    {70, QT_TRANSLATE_NOOP("HartUnits", "г/с")},
    {71, QT_TRANSLATE_NOOP("HartUnits", "г/мин")},
    {72, QT_TRANSLATE_NOOP("HartUnits", "г/ч")},
    {73, QT_TRANSLATE_NOOP("HartUnits", "кг/с")},
    {74, QT_TRANSLATE_NOOP("HartUnits", "кг/мин")},
    {75, QT_TRANSLATE_NOOP("HartUnits", "кг/ч")},
    {76, QT_TRANSLATE_NOOP("HartUnits", "кг/сут")},
    {77, QT_TRANSLATE_NOOP("HartUnits", "т/мин")},
    {78, QT_TRANSLATE_NOOP("HartUnits", "т/ч")},
    {79, QT_TRANSLATE_NOOP("HartUnits", "т/сут")},
    {80, QT_TRANSLATE_NOOP("HartUnits", "фунт/с")},
    {81, QT_TRANSLATE_NOOP("HartUnits", "фунт/мин")},
    {82, QT_TRANSLATE_NOOP("HartUnits", "фунт/ч")},
    {83, QT_TRANSLATE_NOOP("HartUnits", "фунт/сут")},
    {84, QT_TRANSLATE_NOOP("HartUnits", "кор. т/мин")},
    {85, QT_TRANSLATE_NOOP("HartUnits", "кор. т/ч")},
    {86, QT_TRANSLATE_NOOP("HartUnits", "кор. т/сут")},
    {87, QT_TRANSLATE_NOOP("HartUnits", "дл. т/ч")},
    {88, QT_TRANSLATE_NOOP("HartUnits", "дл. т/сут")},
    {89, QT_TRANSLATE_NOOP("HartUnits", "декатерм")},
    {90, QT_TRANSLATE_NOOP("HartUnits", "ед. отн. плотн.")},
    {91, QT_TRANSLATE_NOOP("HartUnits", "г/см³")},
    {92, QT_TRANSLATE_NOOP("HartUnits", "кг/м³")},
    {93, QT_TRANSLATE_NOOP("HartUnits", "фунт/гал")},
    {94, QT_TRANSLATE_NOOP("HartUnits", "фунт/фут³")},
    {95, QT_TRANSLATE_NOOP("HartUnits", "г/мл")},
    {96, QT_TRANSLATE_NOOP("HartUnits", "кг/л")},
    {97, QT_TRANSLATE_NOOP("HartUnits", "г/л")},
    {98, QT_TRANSLATE_NOOP("HartUnits", "фунт/дюйм³")},
    {99, QT_TRANSLATE_NOOP("HartUnits", "кор. т/ярд³")},
    {100, QT_TRANSLATE_NOOP("HartUnits", "°Твэддела")},
    {101, QT_TRANSLATE_NOOP("HartUnits", "°Брикса")},
    {102, QT_TRANSLATE_NOOP("HartUnits", "°Боме тяж.")},
    {103, QT_TRANSLATE_NOOP("HartUnits", "°Боме лёгк.")},
    {104, QT_TRANSLATE_NOOP("HartUnits", "°API")},
    {105, QT_TRANSLATE_NOOP("HartUnits", "% тв. в-ва (масс.)")},
    {106, QT_TRANSLATE_NOOP("HartUnits", "% тв. в-ва (об.)")},
    {107, QT_TRANSLATE_NOOP("HartUnits", "°Баллинга")},
    {108, QT_TRANSLATE_NOOP("HartUnits", "пруф (об.)")},
    {109, QT_TRANSLATE_NOOP("HartUnits", "пруф (масс.)")},
    {110, QT_TRANSLATE_NOOP("HartUnits", "бушель")},
    {111, QT_TRANSLATE_NOOP("HartUnits", "ярд³")},
    {112, QT_TRANSLATE_NOOP("HartUnits", "фут³")},
    {113, QT_TRANSLATE_NOOP("HartUnits", "дюйм³")},
    {114, QT_TRANSLATE_NOOP("HartUnits", "дюйм/с")},
    {115, QT_TRANSLATE_NOOP("HartUnits", "дюйм/мин")},
    {116, QT_TRANSLATE_NOOP("HartUnits", "фут/мин")},
    {117, QT_TRANSLATE_NOOP("HartUnits", "°/с")},
    {118, QT_TRANSLATE_NOOP("HartUnits", "об/с")},
    {119, QT_TRANSLATE_NOOP("HartUnits", "об/мин")},
    {120, QT_TRANSLATE_NOOP("HartUnits", "м/ч")},
    {121, QT_TRANSLATE_NOOP("HartUnits", "норм. м³/ч")},
    {122, QT_TRANSLATE_NOOP("HartUnits", "норм. л/ч")},
    {123, QT_TRANSLATE_NOOP("HartUnits", "ст. фут³/мин")},
    {124, QT_TRANSLATE_NOOP("HartUnits", "барр. жидк.")},
    {125, QT_TRANSLATE_NOOP("HartUnits", "унция")},
    {126, QT_TRANSLATE_NOOP("HartUnits", "фут·фунт-сила")},
    {127, QT_TRANSLATE_NOOP("HartUnits", "кВт")},
    {128, QT_TRANSLATE_NOOP("HartUnits", "кВт·ч")},
    {129, QT_TRANSLATE_NOOP("HartUnits", "л. с.")},
    {130, QT_TRANSLATE_NOOP("HartUnits", "фут³/ч")},
    {131, QT_TRANSLATE_NOOP("HartUnits", "м³/мин")},
    {132, QT_TRANSLATE_NOOP("HartUnits", "барр./с")},
    {133, QT_TRANSLATE_NOOP("HartUnits", "барр./мин")},
    {134, QT_TRANSLATE_NOOP("HartUnits", "барр./ч")},
    {135, QT_TRANSLATE_NOOP("HartUnits", "барр./сут")},
    {136, QT_TRANSLATE_NOOP("HartUnits", "гал/ч")},
    {137, QT_TRANSLATE_NOOP("HartUnits", "англ. гал/с")},
    {138, QT_TRANSLATE_NOOP("HartUnits", "л/ч")},
    {139, QT_TRANSLATE_NOOP("HartUnits", "млн⁻¹")},
    {140, QT_TRANSLATE_NOOP("HartUnits", "Мкал/ч")},
    {141, QT_TRANSLATE_NOOP("HartUnits", "МДж/ч")},
    {142, QT_TRANSLATE_NOOP("HartUnits", "BTU/ч")},
    {143, QT_TRANSLATE_NOOP("HartUnits", "°")},
    {144, QT_TRANSLATE_NOOP("HartUnits", "рад")},
    {145, QT_TRANSLATE_NOOP("HartUnits", "дюйм вод. ст. (60 °F)")},
    {146, QT_TRANSLATE_NOOP("HartUnits", "мкг/л")},
    {147, QT_TRANSLATE_NOOP("HartUnits", "мкг/м³")},
    {148, QT_TRANSLATE_NOOP("HartUnits", "% консистенции")},
    {149, QT_TRANSLATE_NOOP("HartUnits", "% об.")},
    {150, QT_TRANSLATE_NOOP("HartUnits", "% сухости пара")},
    {151, QT_TRANSLATE_NOOP("HartUnits", "фут, дюйм, 1/16")},
    {152, QT_TRANSLATE_NOOP("HartUnits", "фут³/фунт")},
    {153, QT_TRANSLATE_NOOP("HartUnits", "пФ")},
    {154, QT_TRANSLATE_NOOP("HartUnits", "мл/л")},
    {155, QT_TRANSLATE_NOOP("HartUnits", "мкл/л")},
    {160, QT_TRANSLATE_NOOP("HartUnits", "% Плато")},
    {161, QT_TRANSLATE_NOOP("HartUnits", "% НКПР")},
    {162, QT_TRANSLATE_NOOP("HartUnits", "Мкал")},
    {163, QT_TRANSLATE_NOOP("HartUnits", "кДж")},
    {164, QT_TRANSLATE_NOOP("HartUnits", "МДж")},
    {165, QT_TRANSLATE_NOOP("HartUnits", "BTU")},
    {166, QT_TRANSLATE_NOOP("HartUnits", "норм. м³")},
    {167, QT_TRANSLATE_NOOP("HartUnits", "норм. л")},
    {168, QT_TRANSLATE_NOOP("HartUnits", "ст. фут³")},
    {169, QT_TRANSLATE_NOOP("HartUnits", "млрд⁻¹")},
    {235, QT_TRANSLATE_NOOP("HartUnits", "гал/сут")},
    {236, QT_TRANSLATE_NOOP("HartUnits", "гл")},
    {237, QT_TRANSLATE_NOOP("HartUnits", "МПа")},
    {238, QT_TRANSLATE_NOOP("HartUnits", "дюйм вод. ст. (4 °C)")},
    {239, QT_TRANSLATE_NOOP("HartUnits", "мм вод. ст. (4 °C)")},
    {250, QT_TRANSLATE_NOOP("HartUnits", "не используется")},
    {251, QT_TRANSLATE_NOOP("HartUnits", "нет")},
    {252, QT_TRANSLATE_NOOP("HartUnits", "неизвестно")},
    {253, QT_TRANSLATE_NOOP("HartUnits", "особая")},
};

const Unit* Find(int code)
{
    const auto* at = std::lower_bound(std::begin(units), std::end(units), code,
        [](const Unit& unit, int wanted) { return unit.Code < wanted; });
    return at != std::end(units) && at->Code == code ? at : nullptr;
}

QString Translated(const Unit& unit)
{
    return QCoreApplication::translate("HartUnits", unit.Russian);
}

}   // namespace

namespace hart {

QString UnitSymbol(int code)
{
    const Unit* unit = Find(code);
    return unit ? Translated(*unit) : QString();
}

QString UnitSymbolRussian(int code)
{
    const Unit* unit = Find(code);
    return unit ? QString::fromUtf8(unit->Russian) : QString();
}

int UnitCodeOfSymbol(const QString& text)
{
    if (text.isEmpty())
        return -1;
    for (const Unit& unit : units)
        if (text == QString::fromUtf8(unit.Russian) || text == Translated(unit))
            return unit.Code;
    return -1;
}

bool IsManufacturerUnit(int code)
{
    return code >= 240 && code <= 249;
}

QString UnitSymbolOrCode(int code)
{
    const QString symbol = UnitSymbol(code);
    return symbol.isEmpty() ? QCoreApplication::translate("HartUnits", "код %1").arg(code) : symbol;
}

}   // namespace hart
