<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>CalTablePage</name>
    <message>
        <source>Код таймера</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Текущий:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать код</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время обновления:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Редактировать таблицу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Добавить точку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Удалить точку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Назад</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать таблицу</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать таблицу</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>Ключ --lang: ожидается ru или en.</source>
        <translation>Option --lang: expected ru or en.</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Программа настройки HART</source>
        <translation>HART configuration tool</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>© 2026 Разработчики hartconf. Свободно для сервисного обслуживания приборов.</source>
        <translation>© 2026 The hartconf developers. Free for servicing the instruments.</translation>
    </message>
    <message>
        <source>Версия программы для работы с  уровнемером с гибким зондом</source>
        <translation>The program version for the level gauge with a flexible probe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TFAccess</name>
    <message>
        <source>Управление доступом</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запретить изменение метрологических параметров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешить изменение метрологических параметров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешить полный доступ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFCom</name>
    <message>
        <source>Настройка COM-порта</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFCommand</name>
    <message>
        <source>Выполнить команду</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Команда:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>210</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметр:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFHART</name>
    <message>
        <source>Настройка HART</source>
        <translation>HART configuration</translation>
    </message>
    <message>
        <source>Сведения об устройстве</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Код производителя</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тип прибора</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Версия протокола</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Версия команд прибора</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Версия программы</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Версия модулей</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Физический интерфейс</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заводской номер</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Полный адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Короткий адрес</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Дата</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Описание</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Заметки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Значение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Чтение переменных</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Время обновления:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Пакетный режим</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Байт состояния</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разное</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сбросить флаг изменения конфигурации</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Перезапустить устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Команды калибровки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Тест</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подстройка первичной переменной</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить нижнюю калибровочную точку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить верхнюю калибровочную точку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить ноль</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Сбросить подстройку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подстройка токовой петли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить ток</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>мА (уст.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подстроить 4 мА</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>мА (изм.)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подстроить 20 мА</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Выйти из режима фиксированного тока</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установка диапазона</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нижний предел измерений (соответствует 4 мА):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Верхний предел измерений (соответствует 20 мА):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установка диапазона по текущему значению первичной переменной</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить нижний предел измерения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Установить верхний предел измерения</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Калибровочная таблица</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Неисправность устройства</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Конфигурация изменена</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Фиксированный ток в петле</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Насыщение токовой петли</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Холодный старт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Справка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти устройство</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Найти</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Считать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Записать</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запустить/остановить калибровку</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Запуск/Остановка</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Разрешить/запретить изменение метрологических параметров</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройка &amp;COM-порта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Настройка COM-порта</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>COM-порт</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить журнал событий</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFParam</name>
    <message>
        <source>Установка параметра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Код параметра</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Значение</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ОК</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFWait</name>
    <message>
        <source>Обмен по HART</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ждите, выполняется обмен данными...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TFormSCalibr</name>
    <message>
        <source>Начальные параметры калибровки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Введите начальные параметры</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Количество точек калибровки</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Нижняя калибровочная точка, м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Верхняя калибровочная точка, м</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5,0</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Далее &gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
