<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ru_RU">
<context>
    <name>CalCurveSvg</name>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Уровень, м</source>
        <translation>Level, m</translation>
    </message>
</context>
<context>
    <name>CalCurveView</name>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Уровень, м</source>
        <translation>Level, m</translation>
    </message>
    <message>
        <source>Таблица</source>
        <translation>Table</translation>
    </message>
    <message>
        <source>Точки</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Нарушение монотонности</source>
        <translation>Not monotonic</translation>
    </message>
    <message>
        <source>Текущий код</source>
        <translation>Current code</translation>
    </message>
    <message>
        <source>Уровень или код не возрастает в строках: %1</source>
        <translation>Level or code does not increase in rows: %1</translation>
    </message>
    <message>
        <source>Код %1: уровень %2 м</source>
        <translation>Code %1: level %2 m</translation>
    </message>
    <message>
        <source>Код %1: вне таблицы</source>
        <translation>Code %1: outside the table</translation>
    </message>
</context>
<context>
    <name>CalRunTally</name>
    <message>
        <source>Калибровка остановлена: коды есть в %1 из %2 точек.</source>
        <translation>Calibration stopped: %1 of %2 points have codes.</translation>
    </message>
    <message>
        <source>Калибровка остановлена, прибор не отвечает: коды есть в %1 из %2 точек.</source>
        <translation>Calibration stopped, the device does not answer: %1 of %2 points have codes.</translation>
    </message>
    <message>
        <source>Калибровка прервана, порт не работает: коды есть в %1 из %2 точек.</source>
        <translation>Calibration interrupted, the port does not work: %1 of %2 points have codes.</translation>
    </message>
    <message>
        <source>Калибровка прервана ошибкой: коды есть в %1 из %2 точек.</source>
        <translation>Calibration interrupted by an error: %1 of %2 points have codes.</translation>
    </message>
    <message>
        <source>Таблица не заполнена; снятые коды остались на странице, таблица в приборе не изменена.</source>
        <translation>The table is not complete; the codes taken stay on the page, the table in the device is unchanged.</translation>
    </message>
    <message>
        <source>«Записать параметры» (F4) на этой странице запишет таблицу в прибор.</source>
        <translation>&quot;Write parameters&quot; (F4) on this page writes the table to the device.</translation>
    </message>
    <message>
        <source>«Запустить» (F5) при отмеченном «Редактировать таблицу» продолжит калибровку с сохранёнными кодами.</source>
        <translation>&quot;Start&quot; (F5) with &quot;Edit table&quot; checked continues the calibration with the codes kept.</translation>
    </message>
    <message>
        <source>Далее: %1</source>
        <translation>Next: %1</translation>
    </message>
    <message>
        <source>Далее: проверьте подключение прибора; %1</source>
        <translation>Next: check the connection to the device; %1</translation>
    </message>
</context>
<context>
    <name>CalTableCsv</name>
    <message>
        <source>Строка %1: %2.</source>
        <translation>Line %1: %2.</translation>
    </message>
    <message>
        <source>Файл пуст.</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>ожидается заголовок «%1»</source>
        <translation>expected the header &quot;%1&quot;</translation>
    </message>
    <message>
        <source>ожидаются два поля: уровень и код</source>
        <translation>expected two fields: level and code</translation>
    </message>
    <message>
        <source>уровень «%1» не является числом с десятичной точкой</source>
        <translation>level &quot;%1&quot; is not a number with a decimal point</translation>
    </message>
    <message>
        <source>код «%1» не является целым числом</source>
        <translation>code &quot;%1&quot; is not an integer</translation>
    </message>
    <message>
        <source>уровень не больше предыдущего</source>
        <translation>level is not greater than the previous one</translation>
    </message>
    <message>
        <source>код не больше предыдущего</source>
        <translation>code is not greater than the previous one</translation>
    </message>
    <message>
        <source>в таблице может быть не больше %1 точки</source>
        <translation>the table can hold at most %1 points</translation>
    </message>
    <message>
        <source>Точек в таблице: %1; нужно от 2 до %2.</source>
        <translation>Points in the table: %1; 2 to %2 are needed.</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
</context>
<context>
    <name>CalTableFiles</name>
    <message>
        <source>Таблица CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV table (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Экспорт таблицы…</source>
        <translation>Export table…</translation>
    </message>
    <message>
        <source>Импорт таблицы…</source>
        <translation>Import table…</translation>
    </message>
    <message>
        <source>Экспорт таблицы</source>
        <translation>Export table</translation>
    </message>
    <message>
        <source>Точка %1 таблицы не заполнена или содержит некорректное значение.</source>
        <translation>Point %1 of the table is empty or holds an invalid value.</translation>
    </message>
    <message>
        <source>Таблица пуста.</source>
        <translation>The table is empty.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
    <message>
        <source>Таблица сохранена в файл %1.</source>
        <translation>Table saved to the file %1.</translation>
    </message>
    <message>
        <source>Импорт таблицы</source>
        <translation>Import table</translation>
    </message>
    <message>
        <source>Остановите калибровку.</source>
        <translation>Stop the calibration first.</translation>
    </message>
    <message>
        <source>Файл %1 не загружен: %2</source>
        <translation>The file %1 was not loaded: %2</translation>
    </message>
    <message>
        <source>Таблица загружена из файла %1; запись в прибор: «Записать таблицу».</source>
        <translation>Table loaded from the file %1; to write it to the device use &quot;Write table&quot;.</translation>
    </message>
</context>
<context>
    <name>CalTablePage</name>
    <message>
        <source>Код таймера</source>
        <translation>Timer code</translation>
    </message>
    <message>
        <source>Текущий:</source>
        <translation>Current:</translation>
    </message>
    <message>
        <source>Считать код</source>
        <translation>Read code</translation>
    </message>
    <message>
        <source>Время обновления:</source>
        <translation>Last update:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Редактировать таблицу</source>
        <translation>Edit table</translation>
    </message>
    <message>
        <source>Добавить точку</source>
        <translation>Add point</translation>
    </message>
    <message>
        <source>Удалить точку</source>
        <translation>Delete point</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Считать таблицу</source>
        <translation>Read table</translation>
    </message>
    <message>
        <source>Записать таблицу</source>
        <translation>Write table</translation>
    </message>
    <message>
        <source>Редактирование таблицы</source>
        <translation>Table editing</translation>
    </message>
    <message>
        <source>Ошибка ввода</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>Уровень</source>
        <translation>Level</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Буфер обмена содержит некорректное значение.</source>
        <translation>The clipboard holds an invalid value.</translation>
    </message>
    <message>
        <source>Количество калибровочных точек не должно быть более %1.</source>
        <translation>The number of calibration points must not exceed %1.</translation>
    </message>
    <message>
        <source>Добавить калибровочную точку в таблицу?</source>
        <translation>Add a calibration point to the table?</translation>
    </message>
    <message>
        <source>Количество калибровочных точек не должно быть менее %1.</source>
        <translation>The number of calibration points must not be less than %1.</translation>
    </message>
    <message>
        <source>Удалить калибровочную точку из таблицы?</source>
        <translation>Delete the calibration point from the table?</translation>
    </message>
    <message>
        <source>Ошибка заполнения таблицы.</source>
        <translation>Table entry error.</translation>
    </message>
    <message>
        <source>Таблица не заполнена или введено некорректное значение.</source>
        <translation>The table is not filled in or holds an invalid value.</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Ошибка редактирования таблицы.</source>
        <translation>Table editing error.</translation>
    </message>
    <message>
        <source>Минимальное количество строк в таблице должно быть равно 2.</source>
        <translation>The table must have at least 2 rows.</translation>
    </message>
    <message>
        <source>Начать новую калибровку</source>
        <translation>Start a new calibration</translation>
    </message>
    <message>
        <source>Сохранение минимумов отраженного сигнала...</source>
        <translation>Saving the reflected signal minima…</translation>
    </message>
    <message>
        <source>Очистить все коды калибровочной таблицы?</source>
        <translation>Clear all codes of the calibration table?</translation>
    </message>
    <message>
        <source>Изменения таблицы не записаны в прибор. %1 и потерять их?</source>
        <translation>The table changes have not been written to the device. %1 and lose them?</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Уровень или код не возрастает в строках: %1. Записать таблицу в прибор?</source>
        <translation>The level or the code does not rise in rows: %1. Write the table to the device?</translation>
    </message>
    <message>
        <source>Новая калибровка: точек %1, уровни от %2 до %3 м.

Таблица на странице будет заменена новой; прибор сохранит минимумы отраженного сигнала, затем код таймера будет считываться непрерывно. Таблица в приборе не меняется до записи. Начать?</source>
        <translation>New calibration: %1 points, levels from %2 to %3 m.

The table on the page will be replaced by a new one; the device will save its reflected-signal minima, then the timer code will be read continuously. The table in the device does not change until it is written. Start?</translation>
    </message>
    <message>
        <source>Точка %1 из %2: уровень %3 м, код %4.</source>
        <translation>Point %1 of %2: level %3 m, code %4.</translation>
    </message>
    <message>
        <source>Калибровка по таблице на странице: точек %1, уровни от %2 до %3 м.

Уровни не меняются; коды строк с %4 по %1 будут заменяться кодами, снятыми кнопкой «Считать код»; новые точки добавляются кнопкой «Добавить точку». Код таймера будет считываться из прибора непрерывно, минимумы отраженного сигнала не сохраняются. Таблица в приборе не меняется до записи. Начать?</source>
        <translation>Calibration over the table on the page: %1 points, levels from %2 to %3 m.

The levels do not change; the codes of rows %4 to %1 will be replaced by the codes taken with &quot;Read code&quot;; new points are added with &quot;Add point&quot;. The timer code will be read from the device continuously; the reflected-signal minima are not saved. The table in the device does not change until it is written. Start?</translation>
    </message>
    <message>
        <source>Точка %1 из %2</source>
        <translation>Point %1 of %2</translation>
    </message>
    <message>
        <source>Снято: %v из %m</source>
        <translation>Taken: %v of %m</translation>
    </message>
</context>
<context>
    <name>CatalogueEnglish</name>
    <message>
        <source>; названия остаются русскими.</source>
        <translation>; the names stay in Russian.</translation>
    </message>
    <message>
        <source>ключ не является кодом 0–255, строка пропущена.</source>
        <translation>the key is not a code 0–255, the line is skipped.</translation>
    </message>
    <message>
        <source>нет текста, заканчивающегося «;», строка пропущена.</source>
        <translation>no text ending with &quot;;&quot;, the line is skipped.</translation>
    </message>
</context>
<context>
    <name>CheckedSave</name>
    <message>
        <source>на диске нет места</source>
        <translation>no space left on the disk</translation>
    </message>
    <message>
        <source>превышена дисковая квота</source>
        <translation>disk quota exceeded</translation>
    </message>
    <message>
        <source>превышен допустимый размер файла</source>
        <translation>file size limit exceeded</translation>
    </message>
    <message>
        <source>нет прав на запись</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>ошибка ввода-вывода</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2. Прежний файл не изменён.</source>
        <translation>Cannot write file %1: %2. The previous file is unchanged.</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>it is not a regular file</translation>
    </message>
</context>
<context>
    <name>CompareList</name>
    <message>
        <source>Сравнение с файлом</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>В приборе</source>
        <translation>In the device</translation>
    </message>
    <message>
        <source>В файле</source>
        <translation>In the file</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Значения прибора совпадают с файлом %1.</source>
        <translation>The device&apos;s values match the file %1.</translation>
    </message>
    <message>
        <source>Для сведения (не сравнивается):</source>
        <translation>For information (not compared):</translation>
    </message>
    <message>
        <source>Точка таблицы %1</source>
        <translation>Table point %1</translation>
    </message>
    <message>
        <source>Отличается от файла %1 параметров: %2, точек таблицы: %3.</source>
        <translation>Differs from the file %1: parameters %2, table points %3.</translation>
    </message>
</context>
<context>
    <name>DemoMode</name>
    <message>
        <source>Ключ --demo: ожидается gauge или gas, а не «%1».</source>
        <translation>Option --demo: expected gauge or gas, not &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Демо-режим: имитатор не запущен: </source>
        <translation>Demo mode: the simulator did not start: </translation>
    </message>
    <message>
        <source> — демо</source>
        <translation> — demo</translation>
    </message>
    <message>
        <source>Демо: имитатор уровнемера на %1; разрешить запись: F8, пароль %2</source>
        <translation>Demo: level gauge simulator on %1; to allow writing: F8, password %2</translation>
    </message>
    <message>
        <source>Демо: имитатор газоанализатора на %1; разрешить запись: F8, пароль %2</source>
        <translation>Demo: gas detector simulator on %1; to allow writing: F8, password %2</translation>
    </message>
    <message>
        <source>Демо-режим</source>
        <translation>Demo mode</translation>
    </message>
    <message>
        <source>Открыть второе окно программы со встроенным имитатором уровнемера вместо модема.</source>
        <translation>Open a second program window with the built-in level gauge simulator instead of a modem.</translation>
    </message>
    <message>
        <source>Демо-режим не запущен: %1.</source>
        <translation>Demo mode not started: %1.</translation>
    </message>
</context>
<context>
    <name>DroppedReason</name>
    <message>
        <source>неверная контрольная сумма</source>
        <translation>bad checksum</translation>
    </message>
    <message>
        <source>ответ на другую команду</source>
        <translation>reply to another command</translation>
    </message>
    <message>
        <source>посторонние байты</source>
        <translation>stray bytes</translation>
    </message>
    <message>
        <source>эхо запроса</source>
        <translation>request echo</translation>
    </message>
    <message>
        <source>ответ другого устройства</source>
        <translation>reply from another device</translation>
    </message>
    <message>
        <source>ответ другому мастеру</source>
        <translation>reply to another master</translation>
    </message>
    <message>
        <source>ответ о других переменных</source>
        <translation>reply about other variables</translation>
    </message>
    <message>
        <source>ответ о другом параметре</source>
        <translation>reply about another parameter</translation>
    </message>
    <message>
        <source>ответ о другой точке</source>
        <translation>reply about another point</translation>
    </message>
    <message>
        <source>не ответ</source>
        <translation>not a reply</translation>
    </message>
    <message>
        <source>кадр пакетного режима</source>
        <translation>burst mode frame</translation>
    </message>
    <message>
        <source>не кадр пакетного режима</source>
        <translation>not a burst mode frame</translation>
    </message>
</context>
<context>
    <name>Encodings</name>
    <message>
        <source>некорректная дата</source>
        <translation>invalid date</translation>
    </message>
</context>
<context>
    <name>EventText</name>
    <message>
        <source>Неверный пароль: уровень доступа не изменен. Проверьте пароль и повторите (F8).</source>
        <translation>Wrong password: the access level is not changed. Check the password and try again (F8).</translation>
    </message>
    <message>
        <source>Запись запрещена: уровень доступа недостаточен — нажмите F8 и разрешите изменение.</source>
        <translation>Writing is not allowed: the access level is too low — press F8 and allow changes.</translation>
    </message>
    <message>
        <source>Прибор защищен от записи: снимите защиту на приборе.</source>
        <translation>The device is write-protected: remove the protection on the device.</translation>
    </message>
    <message>
        <source>Доступ ограничен: уровень доступа недостаточен — нажмите F8.</source>
        <translation>Access restricted: the access level is too low — press F8.</translation>
    </message>
    <message>
        <source>Доступ ограничен: прибор не выполняет команду при этом уровне доступа.</source>
        <translation>Access restricted: the device does not carry out the command at this access level.</translation>
    </message>
    <message>
        <source>Значение вне допустимого диапазона прибора: введите другое значение.</source>
        <translation>The value is outside the device&apos;s range: enter another value.</translation>
    </message>
</context>
<context>
    <name>FindThread</name>
    <message>
        <source>Возникло исключение. %1</source>
        <translation>An exception occurred. %1</translation>
    </message>
    <message>
        <source>Операция прервана.</source>
        <translation>Operation aborted.</translation>
    </message>
    <message>
        <source>Пакетный режим выключен.</source>
        <translation>Burst mode turned off.</translation>
    </message>
    <message>
        <source>Невозможно закрыть порт %1.</source>
        <translation>Cannot close port %1.</translation>
    </message>
    <message>
        <source>Невозможно открыть порт %1.</source>
        <translation>Cannot open port %1.</translation>
    </message>
</context>
<context>
    <name>FrameDescription</name>
    <message>
        <source>подкоманда %1, число ****</source>
        <translation>subcommand %1, number ****</translation>
    </message>
    <message>
        <source>переменная %1</source>
        <translation>variable %1</translation>
    </message>
    <message>
        <source>изготовитель %1</source>
        <translation>manufacturer %1</translation>
    </message>
    <message>
        <source>тип %1</source>
        <translation>type %1</translation>
    </message>
    <message>
        <source>преамбул %1</source>
        <translation>preambles %1</translation>
    </message>
    <message>
        <source>ревизии %1/%2/%3/%4</source>
        <translation>revisions %1/%2/%3/%4</translation>
    </message>
    <message>
        <source>номер %1</source>
        <translation>number %1</translation>
    </message>
    <message>
        <source>PV %1 (ед. %2)</source>
        <translation>PV %1 (unit %2)</translation>
    </message>
    <message>
        <source>ток %1 мА</source>
        <translation>current %1 mA</translation>
    </message>
    <message>
        <source>сообщение «%1»</source>
        <translation>message &quot;%1&quot;</translation>
    </message>
    <message>
        <source>тег «%1»</source>
        <translation>tag &quot;%1&quot;</translation>
    </message>
    <message>
        <source>описатель «%1»</source>
        <translation>descriptor &quot;%1&quot;</translation>
    </message>
    <message>
        <source>дата %1</source>
        <translation>date %1</translation>
    </message>
    <message>
        <source>перем. %1 = %2 (ед. %3)</source>
        <translation>var. %1 = %2 (unit %3)</translation>
    </message>
    <message>
        <source>диапазон %1…%2 (ед. %3)</source>
        <translation>range %1…%2 (unit %3)</translation>
    </message>
    <message>
        <source>четность</source>
        <translation>parity</translation>
    </message>
    <message>
        <source>переполнение</source>
        <translation>overrun</translation>
    </message>
    <message>
        <source>кадр</source>
        <translation>framing</translation>
    </message>
    <message>
        <source>контрольная сумма</source>
        <translation>checksum</translation>
    </message>
    <message>
        <source>буфер</source>
        <translation>buffer</translation>
    </message>
    <message>
        <source>ошибка связи: </source>
        <translation>communication error: </translation>
    </message>
    <message>
        <source>успешно</source>
        <translation>success</translation>
    </message>
    <message>
        <source>код ответа %1</source>
        <translation>response code %1</translation>
    </message>
    <message>
        <source>неисправность</source>
        <translation>malfunction</translation>
    </message>
    <message>
        <source>конфигурация изменена</source>
        <translation>configuration changed</translation>
    </message>
    <message>
        <source>холодный старт</source>
        <translation>cold start</translation>
    </message>
    <message>
        <source>есть доп. статус</source>
        <translation>more status available</translation>
    </message>
    <message>
        <source>ток зафиксирован</source>
        <translation>loop current fixed</translation>
    </message>
    <message>
        <source>ток в насыщении</source>
        <translation>loop current saturated</translation>
    </message>
    <message>
        <source>не-PV вне пределов</source>
        <translation>non-PV out of limits</translation>
    </message>
    <message>
        <source>PV вне пределов</source>
        <translation>PV out of limits</translation>
    </message>
    <message>
        <source>повтор, попытка %1</source>
        <translation>retry, attempt %1</translation>
    </message>
    <message>
        <source>отброшен: %1</source>
        <translation>dropped: %1</translation>
    </message>
    <message>
        <source>ответ через %1 мс</source>
        <translation>reply after %1 ms</translation>
    </message>
    <message>
        <source>RTS снят через %1 мкс после запроса</source>
        <translation>RTS released %1 µs after the request</translation>
    </message>
    <message>
        <source> пакетный</source>
        <translation> burst</translation>
    </message>
    <message>
        <source> ответ</source>
        <translation> reply</translation>
    </message>
    <message>
        <source> запрос</source>
        <translation> request</translation>
    </message>
    <message>
        <source>, длинный</source>
        <translation>, long</translation>
    </message>
    <message>
        <source>, короткий</source>
        <translation>, short</translation>
    </message>
    <message>
        <source>кадр не полон</source>
        <translation>incomplete frame</translation>
    </message>
</context>
<context>
    <name>FrameRecorder</name>
    <message>
        <source> мс</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>Запросов: %1, ответов: %2, повторов: %3, неверных контрольных сумм: %4, отброшено: %5; время ответа: медиана %6, максимум %7</source>
        <translation>Requests: %1, replies: %2, retries: %3, bad checksums: %4, dropped: %5; reply time: median %6, maximum %7</translation>
    </message>
</context>
<context>
    <name>FrameTableModel</name>
    <message>
        <source>Время, мс</source>
        <translation>Time, ms</translation>
    </message>
    <message>
        <source>Напр.</source>
        <translation>Dir.</translation>
    </message>
    <message>
        <source>Разделитель</source>
        <translation>Delimiter</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Команда</source>
        <translation>Command</translation>
    </message>
    <message>
        <source>Байт</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Статус</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Значения</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>Globals</name>
    <message>
        <source>[Неизвестный код ошибки]</source>
        <translation>[Unknown error code]</translation>
    </message>
    <message>
        <source>[Доступ ограничен]</source>
        <translation>[Access restricted]</translation>
    </message>
    <message>
        <source>[Успешное выполнение]</source>
        <translation>[Success]</translation>
    </message>
    <message>
        <source>[Неверный выбор]</source>
        <translation>[Invalid selection]</translation>
    </message>
    <message>
        <source>[Значение параметра слишком большое]</source>
        <translation>[Parameter value too large]</translation>
    </message>
    <message>
        <source>[Значение параметра слишком маленькое]</source>
        <translation>[Parameter value too small]</translation>
    </message>
    <message>
        <source>[Неверное количество принятых байт]</source>
        <translation>[Too few data bytes received]</translation>
    </message>
    <message>
        <source>[Ошибка]</source>
        <translation>[Error]</translation>
    </message>
    <message>
        <source>[Включена защита от записи]</source>
        <translation>[In write-protect mode]</translation>
    </message>
    <message>
        <source>[Неверный режим токовой петли или значение тока]</source>
        <translation>[Invalid loop current mode or value]</translation>
    </message>
    <message>
        <source>[Токовая петля неактивна]</source>
        <translation>[Loop current not active]</translation>
    </message>
    <message>
        <source>[Ошибка вычисления]</source>
        <translation>[Calculation error]</translation>
    </message>
    <message>
        <source>[Неверный код переменной]</source>
        <translation>[Invalid variable code]</translation>
    </message>
    <message>
        <source>[Недопустимые единицы измерения]</source>
        <translation>[Invalid units code]</translation>
    </message>
    <message>
        <source>[Неверный код переменной для данной команды]</source>
        <translation>[Invalid variable code for this command]</translation>
    </message>
    <message>
        <source>[Значение параметра выходит за допустимый диапазон]</source>
        <translation>[Parameter value out of range]</translation>
    </message>
    <message>
        <source>Команда: %1; Код ошибки: %2 %3</source>
        <translation>Command: %1; Error code: %2 %3</translation>
    </message>
    <message>
        <source>[Неверный номер канала]</source>
        <translation>[Invalid channel number]</translation>
    </message>
    <message>
        <source>[Слишком длинный ответ подчиненного устройства]</source>
        <translation>[Sub-device response too long]</translation>
    </message>
    <message>
        <source>[Устройство занято]</source>
        <translation>[Device busy]</translation>
    </message>
    <message>
        <source>[Начато отложенное выполнение]</source>
        <translation>[Delayed response initiated]</translation>
    </message>
    <message>
        <source>[Отложенное выполнение продолжается]</source>
        <translation>[Delayed response running]</translation>
    </message>
    <message>
        <source>[Отложенное выполнение прекращено]</source>
        <translation>[Delayed response dead]</translation>
    </message>
    <message>
        <source>[Конфликт отложенного выполнения]</source>
        <translation>[Delayed response conflict]</translation>
    </message>
    <message>
        <source>[Слишком длинные данные]</source>
        <translation>[Payload too long]</translation>
    </message>
    <message>
        <source>[Нет свободных буферов]</source>
        <translation>[No buffers available]</translation>
    </message>
    <message>
        <source>[Нет буферов тревог и событий]</source>
        <translation>[No alarm or event buffers available]</translation>
    </message>
    <message>
        <source>[Слишком низкий приоритет]</source>
        <translation>[Priority too low]</translation>
    </message>
    <message>
        <source>[Команда не поддерживается]</source>
        <translation>[Command not implemented]</translation>
    </message>
    <message>
        <source>[Предупреждение, определяемое командой]</source>
        <translation>[Warning defined by the command]</translation>
    </message>
    <message>
        <source>[Ошибка, определяемая командой]</source>
        <translation>[Error defined by the command]</translation>
    </message>
    <message>
        <source>[Зарезервированное предупреждение]</source>
        <translation>[Reserved warning]</translation>
    </message>
    <message>
        <source>[Зарезервированный код ошибки]</source>
        <translation>[Reserved error code]</translation>
    </message>
    <message>
        <source>установлено ближайшее возможное значение</source>
        <translation>set to the nearest possible value</translation>
    </message>
    <message>
        <source>нижняя граница диапазона слишком мала</source>
        <translation>lower range value too low</translation>
    </message>
    <message>
        <source>верхняя граница диапазона слишком мала</source>
        <translation>upper range value too low</translation>
    </message>
    <message>
        <source>неверный код единицы</source>
        <translation>invalid units code</translation>
    </message>
    <message>
        <source>неверный режим тока в петле</source>
        <translation>invalid loop current mode</translation>
    </message>
    <message>
        <source>слишком малый диапазон</source>
        <translation>span too small</translation>
    </message>
    <message>
        <source>верхняя граница сдвинута за предел датчика</source>
        <translation>upper range value pushed over the sensor limit</translation>
    </message>
    <message>
        <source>[Неверный номер карты ввода-вывода]</source>
        <translation>[Invalid I/O card number]</translation>
    </message>
    <message>
        <source>[Подустройство не ответило]</source>
        <translation>[No reply from the sub-device]</translation>
    </message>
</context>
<context>
    <name>GuardedLoad</name>
    <message>
        <source>Не удалось открыть файл %1: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>Файл %1 не является обычным файлом</source>
        <translation>File %1 is not a regular file</translation>
    </message>
    <message>
        <source>Файл %1 больше %2 МБ</source>
        <translation>File %1 is larger than %2 MB</translation>
    </message>
    <message>
        <source>Файл %1 недоступен для чтения</source>
        <translation>File %1 cannot be read</translation>
    </message>
    <message>
        <source>Файл %1 не является документом JSON: %2 (позиция %3)</source>
        <translation>File %1 is not a JSON document: %2 (offset %3)</translation>
    </message>
    <message>
        <source>В файле %1 нет массива «%2»</source>
        <translation>File %1 has no &quot;%2&quot; array</translation>
    </message>
    <message>
        <source>В файле %1 поле «%2» не является конечным числом одинарной точности</source>
        <translation>In file %1, field &quot;%2&quot; is not a finite single-precision number</translation>
    </message>
    <message>
        <source>(стандартный ввод)</source>
        <translation>(standard input)</translation>
    </message>
</context>
<context>
    <name>HartIp</name>
    <message>
        <source>адрес HART-IP начинается с hart-ip:// или hart-ip+tcp://</source>
        <translation>a HART-IP address begins with hart-ip:// or hart-ip+tcp://</translation>
    </message>
    <message>
        <source>не закрыта скобка адреса IPv6</source>
        <translation>the bracket of the IPv6 address is not closed</translation>
    </message>
    <message>
        <source>после адреса ожидается :ПОРТ</source>
        <translation>:PORT is expected after the address</translation>
    </message>
    <message>
        <source>не указан узел</source>
        <translation>no host given</translation>
    </message>
    <message>
        <source>неверный номер порта «%1»</source>
        <translation>invalid port number &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неверный тип мастера</source>
        <translation>invalid master type</translation>
    </message>
    <message>
        <source>сообщение слишком короткое</source>
        <translation>message too short</translation>
    </message>
    <message>
        <source>версия протокола не поддерживается</source>
        <translation>protocol version not supported</translation>
    </message>
    <message>
        <source>все сеансы заняты</source>
        <translation>all sessions in use</translation>
    </message>
    <message>
        <source>сеанс уже открыт</source>
        <translation>session already open</translation>
    </message>
    <message>
        <source>код состояния %1</source>
        <translation>status code %1</translation>
    </message>
    <message>
        <source>Неверный адрес HART-IP: %1.</source>
        <translation>Invalid HART-IP address: %1.</translation>
    </message>
    <message>
        <source>%1, подустройство %2</source>
        <translation>%1, sub-device %2</translation>
    </message>
    <message>
        <source>Кадр не передаётся подустройству.</source>
        <translation>The frame cannot be passed to the sub-device.</translation>
    </message>
    <message>
        <source>Узел %1 не найден: %2</source>
        <translation>Host %1 not found: %2</translation>
    </message>
    <message>
        <source>Нет соединения с сервером HART-IP %1: %2</source>
        <translation>No connection to the HART-IP server %1: %2</translation>
    </message>
    <message>
        <source>Сервер HART-IP отклонил сеанс: %1.</source>
        <translation>The HART-IP server refused the session: %1.</translation>
    </message>
    <message>
        <source>Сервер HART-IP %1 закрыл соединение.</source>
        <translation>The HART-IP server %1 closed the connection.</translation>
    </message>
    <message>
        <source>Сервер HART-IP %1 не отвечает.</source>
        <translation>The HART-IP server %1 does not answer.</translation>
    </message>
    <message>
        <source>Нет соединения с сервером HART-IP %1.</source>
        <translation>No connection to the HART-IP server %1.</translation>
    </message>
    <message>
        <source>Сбой передачи на сервер HART-IP %1: %2</source>
        <translation>Sending to the HART-IP server %1 failed: %2</translation>
    </message>
    <message>
        <source>Соединение HART-IP закрыто.</source>
        <translation>The HART-IP connection is closed.</translation>
    </message>
    <message>
        <source>Сервер HART-IP %1 открыл сеанс; таймер бездействия %2 мс.</source>
        <translation>The HART-IP server %1 opened a session; inactivity timer %2 ms.</translation>
    </message>
</context>
<context>
    <name>HartUnits</name>
    <message>
        <source>дюйм вод. ст. (68 °F)</source>
        <translation>inH2O (68 °F)</translation>
    </message>
    <message>
        <source>дюйм рт. ст.</source>
        <translation>inHg</translation>
    </message>
    <message>
        <source>фут вод. ст.</source>
        <translation>ftH2O</translation>
    </message>
    <message>
        <source>мм вод. ст. (68 °F)</source>
        <translation>mmH2O (68 °F)</translation>
    </message>
    <message>
        <source>мм рт. ст.</source>
        <translation>mmHg</translation>
    </message>
    <message>
        <source>фунт/дюйм²</source>
        <translation>psi</translation>
    </message>
    <message>
        <source>бар</source>
        <translation>bar</translation>
    </message>
    <message>
        <source>мбар</source>
        <translation>mbar</translation>
    </message>
    <message>
        <source>г/см²</source>
        <translation>g/cm²</translation>
    </message>
    <message>
        <source>кг/см²</source>
        <translation>kg/cm²</translation>
    </message>
    <message>
        <source>Па</source>
        <translation>Pa</translation>
    </message>
    <message>
        <source>кПа</source>
        <translation>kPa</translation>
    </message>
    <message>
        <source>торр</source>
        <translation>torr</translation>
    </message>
    <message>
        <source>атм</source>
        <translation>atm</translation>
    </message>
    <message>
        <source>фут³/мин</source>
        <translation>ft³/min</translation>
    </message>
    <message>
        <source>гал/мин</source>
        <translation>gal/min</translation>
    </message>
    <message>
        <source>л/мин</source>
        <translation>l/min</translation>
    </message>
    <message>
        <source>англ. гал/мин</source>
        <translation>ImpGal/min</translation>
    </message>
    <message>
        <source>м³/ч</source>
        <translation>m³/h</translation>
    </message>
    <message>
        <source>фут/с</source>
        <translation>ft/s</translation>
    </message>
    <message>
        <source>м/с</source>
        <translation>m/s</translation>
    </message>
    <message>
        <source>гал/с</source>
        <translation>gal/s</translation>
    </message>
    <message>
        <source>млн гал/сут</source>
        <translation>MGal/d</translation>
    </message>
    <message>
        <source>л/с</source>
        <translation>l/s</translation>
    </message>
    <message>
        <source>млн л/сут</source>
        <translation>Ml/d</translation>
    </message>
    <message>
        <source>фут³/с</source>
        <translation>ft³/s</translation>
    </message>
    <message>
        <source>фут³/сут</source>
        <translation>ft³/d</translation>
    </message>
    <message>
        <source>м³/с</source>
        <translation>m³/s</translation>
    </message>
    <message>
        <source>м³/сут</source>
        <translation>m³/d</translation>
    </message>
    <message>
        <source>англ. гал/ч</source>
        <translation>ImpGal/h</translation>
    </message>
    <message>
        <source>англ. гал/сут</source>
        <translation>ImpGal/d</translation>
    </message>
    <message>
        <source>°C</source>
        <translation>°C</translation>
    </message>
    <message>
        <source>°F</source>
        <translation>°F</translation>
    </message>
    <message>
        <source>°R</source>
        <translation>°R</translation>
    </message>
    <message>
        <source>К</source>
        <translation>K</translation>
    </message>
    <message>
        <source>мВ</source>
        <translation>mV</translation>
    </message>
    <message>
        <source>Ом</source>
        <translation>Ω</translation>
    </message>
    <message>
        <source>Гц</source>
        <translation>Hz</translation>
    </message>
    <message>
        <source>мА</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>гал</source>
        <translation>gal</translation>
    </message>
    <message>
        <source>л</source>
        <translation>l</translation>
    </message>
    <message>
        <source>англ. гал</source>
        <translation>ImpGal</translation>
    </message>
    <message>
        <source>м³</source>
        <translation>m³</translation>
    </message>
    <message>
        <source>фут</source>
        <translation>ft</translation>
    </message>
    <message>
        <source>м</source>
        <translation>m</translation>
    </message>
    <message>
        <source>барр.</source>
        <translation>bbl</translation>
    </message>
    <message>
        <source>дюйм</source>
        <translation>in</translation>
    </message>
    <message>
        <source>см</source>
        <translation>cm</translation>
    </message>
    <message>
        <source>мм</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>d</translation>
    </message>
    <message>
        <source>сСт</source>
        <translation>cSt</translation>
    </message>
    <message>
        <source>сП</source>
        <translation>cP</translation>
    </message>
    <message>
        <source>мкмо</source>
        <translation>µmho</translation>
    </message>
    <message>
        <source>%</source>
        <translation>%</translation>
    </message>
    <message>
        <source>В</source>
        <translation>V</translation>
    </message>
    <message>
        <source>pH</source>
        <translation>pH</translation>
    </message>
    <message>
        <source>г</source>
        <translation>g</translation>
    </message>
    <message>
        <source>кг</source>
        <translation>kg</translation>
    </message>
    <message>
        <source>т</source>
        <translation>t</translation>
    </message>
    <message>
        <source>фунт</source>
        <translation>lb</translation>
    </message>
    <message>
        <source>кор. т</source>
        <translation>short ton</translation>
    </message>
    <message>
        <source>дл. т</source>
        <translation>long ton</translation>
    </message>
    <message>
        <source>мСм/см</source>
        <translation>mS/cm</translation>
    </message>
    <message>
        <source>мкСм/см</source>
        <translation>µS/cm</translation>
    </message>
    <message>
        <source>Н</source>
        <translation>N</translation>
    </message>
    <message>
        <source>Н·м</source>
        <translation>N·m</translation>
    </message>
    <message>
        <source>г/с</source>
        <translation>g/s</translation>
    </message>
    <message>
        <source>г/мин</source>
        <translation>g/min</translation>
    </message>
    <message>
        <source>г/ч</source>
        <translation>g/h</translation>
    </message>
    <message>
        <source>кг/с</source>
        <translation>kg/s</translation>
    </message>
    <message>
        <source>кг/мин</source>
        <translation>kg/min</translation>
    </message>
    <message>
        <source>кг/ч</source>
        <translation>kg/h</translation>
    </message>
    <message>
        <source>кг/сут</source>
        <translation>kg/d</translation>
    </message>
    <message>
        <source>т/мин</source>
        <translation>t/min</translation>
    </message>
    <message>
        <source>т/ч</source>
        <translation>t/h</translation>
    </message>
    <message>
        <source>т/сут</source>
        <translation>t/d</translation>
    </message>
    <message>
        <source>фунт/с</source>
        <translation>lb/s</translation>
    </message>
    <message>
        <source>фунт/мин</source>
        <translation>lb/min</translation>
    </message>
    <message>
        <source>фунт/ч</source>
        <translation>lb/h</translation>
    </message>
    <message>
        <source>фунт/сут</source>
        <translation>lb/d</translation>
    </message>
    <message>
        <source>кор. т/мин</source>
        <translation>short ton/min</translation>
    </message>
    <message>
        <source>кор. т/ч</source>
        <translation>short ton/h</translation>
    </message>
    <message>
        <source>кор. т/сут</source>
        <translation>short ton/d</translation>
    </message>
    <message>
        <source>дл. т/ч</source>
        <translation>long ton/h</translation>
    </message>
    <message>
        <source>дл. т/сут</source>
        <translation>long ton/d</translation>
    </message>
    <message>
        <source>декатерм</source>
        <translation>Dtherm</translation>
    </message>
    <message>
        <source>ед. отн. плотн.</source>
        <translation>SGU</translation>
    </message>
    <message>
        <source>г/см³</source>
        <translation>g/cm³</translation>
    </message>
    <message>
        <source>кг/м³</source>
        <translation>kg/m³</translation>
    </message>
    <message>
        <source>фунт/гал</source>
        <translation>lb/gal</translation>
    </message>
    <message>
        <source>фунт/фут³</source>
        <translation>lb/ft³</translation>
    </message>
    <message>
        <source>г/мл</source>
        <translation>g/ml</translation>
    </message>
    <message>
        <source>кг/л</source>
        <translation>kg/l</translation>
    </message>
    <message>
        <source>г/л</source>
        <translation>g/l</translation>
    </message>
    <message>
        <source>фунт/дюйм³</source>
        <translation>lb/in³</translation>
    </message>
    <message>
        <source>кор. т/ярд³</source>
        <translation>short ton/yd³</translation>
    </message>
    <message>
        <source>°Твэддела</source>
        <translation>°Tw</translation>
    </message>
    <message>
        <source>°Брикса</source>
        <translation>°Bx</translation>
    </message>
    <message>
        <source>°Боме тяж.</source>
        <translation>°Bé heavy</translation>
    </message>
    <message>
        <source>°Боме лёгк.</source>
        <translation>°Bé light</translation>
    </message>
    <message>
        <source>°API</source>
        <translation>°API</translation>
    </message>
    <message>
        <source>% тв. в-ва (масс.)</source>
        <translation>% solids/wt</translation>
    </message>
    <message>
        <source>% тв. в-ва (об.)</source>
        <translation>% solids/vol</translation>
    </message>
    <message>
        <source>°Баллинга</source>
        <translation>°Balling</translation>
    </message>
    <message>
        <source>пруф (об.)</source>
        <translation>proof/vol</translation>
    </message>
    <message>
        <source>пруф (масс.)</source>
        <translation>proof/mass</translation>
    </message>
    <message>
        <source>бушель</source>
        <translation>bu</translation>
    </message>
    <message>
        <source>ярд³</source>
        <translation>yd³</translation>
    </message>
    <message>
        <source>фут³</source>
        <translation>ft³</translation>
    </message>
    <message>
        <source>дюйм³</source>
        <translation>in³</translation>
    </message>
    <message>
        <source>дюйм/с</source>
        <translation>in/s</translation>
    </message>
    <message>
        <source>дюйм/мин</source>
        <translation>in/min</translation>
    </message>
    <message>
        <source>фут/мин</source>
        <translation>ft/min</translation>
    </message>
    <message>
        <source>°/с</source>
        <translation>°/s</translation>
    </message>
    <message>
        <source>об/с</source>
        <translation>rev/s</translation>
    </message>
    <message>
        <source>об/мин</source>
        <translation>rpm</translation>
    </message>
    <message>
        <source>м/ч</source>
        <translation>m/h</translation>
    </message>
    <message>
        <source>норм. м³/ч</source>
        <translation>Nm³/h</translation>
    </message>
    <message>
        <source>норм. л/ч</source>
        <translation>Nl/h</translation>
    </message>
    <message>
        <source>ст. фут³/мин</source>
        <translation>SCFM</translation>
    </message>
    <message>
        <source>барр. жидк.</source>
        <translation>bbl liq</translation>
    </message>
    <message>
        <source>унция</source>
        <translation>oz</translation>
    </message>
    <message>
        <source>фут·фунт-сила</source>
        <translation>ft·lbf</translation>
    </message>
    <message>
        <source>кВт</source>
        <translation>kW</translation>
    </message>
    <message>
        <source>кВт·ч</source>
        <translation>kWh</translation>
    </message>
    <message>
        <source>л. с.</source>
        <translation>hp</translation>
    </message>
    <message>
        <source>фут³/ч</source>
        <translation>ft³/h</translation>
    </message>
    <message>
        <source>м³/мин</source>
        <translation>m³/min</translation>
    </message>
    <message>
        <source>барр./с</source>
        <translation>bbl/s</translation>
    </message>
    <message>
        <source>барр./мин</source>
        <translation>bbl/min</translation>
    </message>
    <message>
        <source>барр./ч</source>
        <translation>bbl/h</translation>
    </message>
    <message>
        <source>барр./сут</source>
        <translation>bbl/d</translation>
    </message>
    <message>
        <source>гал/ч</source>
        <translation>gal/h</translation>
    </message>
    <message>
        <source>англ. гал/с</source>
        <translation>ImpGal/s</translation>
    </message>
    <message>
        <source>л/ч</source>
        <translation>l/h</translation>
    </message>
    <message>
        <source>млн⁻¹</source>
        <translation>ppm</translation>
    </message>
    <message>
        <source>Мкал/ч</source>
        <translation>Mcal/h</translation>
    </message>
    <message>
        <source>МДж/ч</source>
        <translation>MJ/h</translation>
    </message>
    <message>
        <source>BTU/ч</source>
        <translation>BTU/h</translation>
    </message>
    <message>
        <source>°</source>
        <translation>°</translation>
    </message>
    <message>
        <source>рад</source>
        <translation>rad</translation>
    </message>
    <message>
        <source>дюйм вод. ст. (60 °F)</source>
        <translation>inH2O (60 °F)</translation>
    </message>
    <message>
        <source>мкг/л</source>
        <translation>µg/l</translation>
    </message>
    <message>
        <source>мкг/м³</source>
        <translation>µg/m³</translation>
    </message>
    <message>
        <source>% консистенции</source>
        <translation>% consistency</translation>
    </message>
    <message>
        <source>% об.</source>
        <translation>vol %</translation>
    </message>
    <message>
        <source>% сухости пара</source>
        <translation>% steam quality</translation>
    </message>
    <message>
        <source>фут, дюйм, 1/16</source>
        <translation>ft in 16ths</translation>
    </message>
    <message>
        <source>фут³/фунт</source>
        <translation>ft³/lb</translation>
    </message>
    <message>
        <source>пФ</source>
        <translation>pF</translation>
    </message>
    <message>
        <source>мл/л</source>
        <translation>ml/l</translation>
    </message>
    <message>
        <source>мкл/л</source>
        <translation>µl/l</translation>
    </message>
    <message>
        <source>% Плато</source>
        <translation>% Plato</translation>
    </message>
    <message>
        <source>% НКПР</source>
        <translation>% LEL</translation>
    </message>
    <message>
        <source>Мкал</source>
        <translation>Mcal</translation>
    </message>
    <message>
        <source>кДж</source>
        <translation>kJ</translation>
    </message>
    <message>
        <source>МДж</source>
        <translation>MJ</translation>
    </message>
    <message>
        <source>BTU</source>
        <translation>BTU</translation>
    </message>
    <message>
        <source>норм. м³</source>
        <translation>Nm³</translation>
    </message>
    <message>
        <source>норм. л</source>
        <translation>Nl</translation>
    </message>
    <message>
        <source>ст. фут³</source>
        <translation>SCF</translation>
    </message>
    <message>
        <source>млрд⁻¹</source>
        <translation>ppb</translation>
    </message>
    <message>
        <source>гал/сут</source>
        <translation>gal/d</translation>
    </message>
    <message>
        <source>гл</source>
        <translation>hl</translation>
    </message>
    <message>
        <source>МПа</source>
        <translation>MPa</translation>
    </message>
    <message>
        <source>дюйм вод. ст. (4 °C)</source>
        <translation>inH2O (4 °C)</translation>
    </message>
    <message>
        <source>мм вод. ст. (4 °C)</source>
        <translation>mmH2O (4 °C)</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>неизвестно</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>особая</source>
        <translation>special</translation>
    </message>
    <message>
        <source>код %1</source>
        <translation>code %1</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>; он не перезаписан.</source>
        <translation>; it was not overwritten.</translation>
    </message>
    <message>
        <source>Не удалось создать папку %1.</source>
        <translation>Cannot create folder %1.</translation>
    </message>
</context>
<context>
    <name>InterfaceLanguage</name>
    <message>
        <source>Ключ --lang: ожидается ru или en.</source>
        <translation>Option --lang: expected ru or en.</translation>
    </message>
    <message>
        <source>перевод %1 не найден</source>
        <translation>translation %1 not found</translation>
    </message>
</context>
<context>
    <name>LinePoll</name>
    <message>
        <source>Порт %1 не открывается.</source>
        <translation>Port %1 does not open.</translation>
    </message>
    <message>
        <source>Порт %1 открывается.</source>
        <translation>Port %1 opens.</translation>
    </message>
    <message>
        <source>По адресу %1 ничего не ответило: проверьте подключение модема, питание петли и адрес прибора.</source>
        <translation>Nothing answered at address %1: check the modem connection, the loop power and the device address.</translation>
    </message>
    <message>
        <source>По адресу %1 ответило устройство с кодом ошибки %2.</source>
        <translation>A device answered at address %1 with error code %2.</translation>
    </message>
    <message>
        <source>По адресу %1 отвечает устройство: тэг %2, производитель %3, тип %4.</source>
        <translation>A device answers at address %1: tag %2, manufacturer %3, type %4.</translation>
    </message>
</context>
<context>
    <name>OpAccess</name>
    <message>
        <source>Уровень доступа изменен.</source>
        <translation>Access level changed.</translation>
    </message>
    <message>
        <source>Команда выполнена.</source>
        <translation>Command completed.</translation>
    </message>
    <message>
        <source>Уровень доступа не изменен; команда: 182; код ошибки: %1 %2</source>
        <translation>Access level not changed; command: 182; error code: %1 %2</translation>
    </message>
    <message>
        <source>Не выполнено; команда: 182; код ошибки: %1 %2</source>
        <translation>Not completed; command: 182; error code: %1 %2</translation>
    </message>
</context>
<context>
    <name>OpCalTable</name>
    <message>
        <source>Калибровочная таблица успешно записана.</source>
        <translation>Calibration table written.</translation>
    </message>
    <message>
        <source>Команда: %1; Неверное количество точек калибровочной таблицы: %2.</source>
        <translation>Command: %1; Invalid number of calibration table points: %2.</translation>
    </message>
    <message>
        <source>Команда: %1; Неверный номер точки калибровочной таблицы: %2.</source>
        <translation>Command: %1; Invalid calibration table point number: %2.</translation>
    </message>
    <message>
        <source>Калибровочная таблица успешно считана.</source>
        <translation>Calibration table read.</translation>
    </message>
    <message>
        <source>Возникла ошибка при чтении калибровочной таблицы.</source>
        <translation>Error reading the calibration table.</translation>
    </message>
    <message>
        <source>Возникла ошибка при записи калибровочной таблицы.</source>
        <translation>Error writing the calibration table.</translation>
    </message>
    <message>
        <source>Минимумы отраженного сигнала сохранены.</source>
        <translation>Reflected signal minima saved.</translation>
    </message>
</context>
<context>
    <name>OpDeviceScan</name>
    <message>
        <source>Найдено устройств: %1.</source>
        <translation>Devices found: %1.</translation>
    </message>
</context>
<context>
    <name>OpDiscovery</name>
    <message>
        <source>Устройство не найдено.</source>
        <translation>Device not found.</translation>
    </message>
    <message>
        <source>Устройство найдено.</source>
        <translation>Device found.</translation>
    </message>
    <message>
        <source>Устройство другого производителя: доступны только универсальные команды.</source>
        <translation>A device of another manufacturer: only the universal commands are available.</translation>
    </message>
    <message>
        <source>Устройство является системой ввода-вывода; подустройств: %1.</source>
        <translation>The device is an I/O system; sub-devices: %1.</translation>
    </message>
</context>
<context>
    <name>OpParameters</name>
    <message>
        <source>Параметр 0x%1 не записан; команда: %2; код ошибки: %3 %4</source>
        <translation>Parameter 0x%1 not written; command: %2; error code: %3 %4</translation>
    </message>
    <message>
        <source>Возникла ошибка при чтении параметров.</source>
        <translation>Error reading parameters.</translation>
    </message>
    <message>
        <source>Параметры успешно считаны.</source>
        <translation>Parameters read.</translation>
    </message>
    <message>
        <source>Возникла ошибка при записи параметров.</source>
        <translation>Error writing parameters.</translation>
    </message>
    <message>
        <source>Параметры успешно записаны.</source>
        <translation>Parameters written.</translation>
    </message>
    <message>
        <source>Прибор не ответил на чтение параметров: %1.</source>
        <translation>The device did not answer the parameter read: %1.</translation>
    </message>
    <message>
        <source>Параметр 0x%1 не записан; команда: %2; %3.</source>
        <translation>Parameter 0x%1 not written; command: %2; %3.</translation>
    </message>
</context>
<context>
    <name>OpReadout</name>
    <message>
        <source>Невозможно запустить пакетный режим.</source>
        <translation>Cannot start burst mode.</translation>
    </message>
    <message>
        <source>Диапазон установлен</source>
        <translation>Range set</translation>
    </message>
    <message>
        <source>Установлен уровень для 20 мА</source>
        <translation>Upper range value set from PV</translation>
    </message>
    <message>
        <source>Установлен уровень для 4 мА</source>
        <translation>Lower range value set from PV</translation>
    </message>
    <message>
        <source>Флаг изменения конфигурации сброшен</source>
        <translation>Configuration changed flag reset</translation>
    </message>
    <message>
        <source>Ток в петле фиксирован</source>
        <translation>Loop current fixed</translation>
    </message>
    <message>
        <source>Перезапуск выполнен</source>
        <translation>Device restarted</translation>
    </message>
    <message>
        <source>Выполнена установка нуля</source>
        <translation>Zero set</translation>
    </message>
    <message>
        <source>Ток 4 мА подстроен</source>
        <translation>4 mA current trimmed</translation>
    </message>
    <message>
        <source>Ток 20 мА подстроен</source>
        <translation>20 mA current trimmed</translation>
    </message>
    <message>
        <source>Сброс подстройки выполнен</source>
        <translation>Trim reset</translation>
    </message>
    <message>
        <source>Выход из режима фиксированного тока выполнен</source>
        <translation>Fixed current mode exited</translation>
    </message>
    <message>
        <source>Верхний предельный уровень установлен</source>
        <translation>Upper calibration point set</translation>
    </message>
    <message>
        <source>Нижний предельный уровень установлен</source>
        <translation>Lower calibration point set</translation>
    </message>
</context>
<context>
    <name>OpUniversal</name>
    <message>
        <source>Команда %1 не прочитана; код ошибки: %2 %3</source>
        <translation>Command %1 not read; error code: %2 %3</translation>
    </message>
    <message>
        <source>Универсальные параметры считаны.</source>
        <translation>Universal parameters read.</translation>
    </message>
    <message>
        <source>Возникла ошибка при чтении универсальных параметров.</source>
        <translation>An error occurred while reading the universal parameters.</translation>
    </message>
    <message>
        <source>Команда %1 выполнена.</source>
        <translation>Command %1 done.</translation>
    </message>
    <message>
        <source>Команда %1: изменение не поддерживается версией протокола устройства.</source>
        <translation>Command %1: the device&apos;s protocol revision does not support this change.</translation>
    </message>
    <message>
        <source>Изменения записаны.</source>
        <translation>Changes written.</translation>
    </message>
    <message>
        <source>Возникла ошибка при записи изменений.</source>
        <translation>An error occurred while writing the changes.</translation>
    </message>
</context>
<context>
    <name>ParamPage</name>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Обозначение</source>
        <translation>Symbol</translation>
    </message>
    <message>
        <source>Код параметра</source>
        <translation>Parameter code</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Единицы измерения</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>Измеряемые параметры</source>
        <translation>Measured parameters</translation>
    </message>
    <message>
        <source>Основные настраиваемые параметры</source>
        <translation>Main configurable parameters</translation>
    </message>
    <message>
        <source>Параметры настройки HART</source>
        <translation>HART settings</translation>
    </message>
    <message>
        <source>Параметры управления доступом</source>
        <translation>Access control parameters</translation>
    </message>
    <message>
        <source>Информация об устройстве</source>
        <translation>Device information</translation>
    </message>
    <message>
        <source>%1 (не записано: %2)</source>
        <translation>%1 (not written: %2)</translation>
    </message>
    <message>
        <source>Прибор не принял значение %1; следующая запись отправит его снова.</source>
        <translation>The device did not take the value %1; the next write sends it again.</translation>
    </message>
</context>
<context>
    <name>PcapngWriter</name>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
</context>
<context>
    <name>PortDiagnosis</name>
    <message>
        <source>Порт %1 занят службой ModemManager (PID %2). Остановите ее: «sudo systemctl stop ModemManager» или задайте адаптеру свойство udev ID_MM_DEVICE_IGNORE=1.</source>
        <translation>Port %1 is held by the ModemManager service (PID %2). Stop it: &quot;sudo systemctl stop ModemManager&quot;, or give the adapter the udev property ID_MM_DEVICE_IGNORE=1.</translation>
    </message>
    <message>
        <source>Порт %1 занят программой brltty (PID %2), которая принимает адаптер за дисплей Брайля. Удалите ее: «sudo apt remove brltty» и переподключите адаптер.</source>
        <translation>Port %1 is held by brltty (PID %2), which takes the adapter for a Braille display. Remove it: &quot;sudo apt remove brltty&quot;, then reconnect the adapter.</translation>
    </message>
    <message>
        <source>неизвестный процесс</source>
        <translation>unknown process</translation>
    </message>
    <message>
        <source>Порт %1 занят процессом %2 (PID %3). Закройте эту программу.</source>
        <translation>Port %1 is held by process %2 (PID %3). Close that program.</translation>
    </message>
    <message>
        <source>Порт не выбран. Выберите порт из списка.</source>
        <translation>No port selected. Select a port from the list.</translation>
    </message>
    <message>
        <source>Порт %1 не существует. Проверьте, подключен ли адаптер, и выберите порт из списка, лучше по имени из /dev/serial/by-id.</source>
        <translation>Port %1 does not exist. Check that the adapter is connected and select a port from the list, preferably by its name in /dev/serial/by-id.</translation>
    </message>
    <message>
        <source>%1 не является последовательным портом.</source>
        <translation>%1 is not a serial port.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: пользователь %2 не входит в группу %3. Выполните «sudo usermod -aG %3 %2» и войдите в систему заново.</source>
        <translation>No access to port %1: user %2 is not in group %3. Run &quot;sudo usermod -aG %3 %2&quot; and log in again.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1: права %2 не дают чтения и записи. Выполните «sudo chmod 660 %1» или поправьте правило udev.</source>
        <translation>No access to port %1: permissions %2 do not allow reading and writing. Run &quot;sudo chmod 660 %1&quot; or correct the udev rule.</translation>
    </message>
    <message>
        <source>Порт %1 открыт другой программой в монопольном режиме. Закройте ее.</source>
        <translation>Port %1 is opened exclusively by another program. Close it.</translation>
    </message>
    <message>
        <source>Нет доступа к порту %1. Выполните «sudo usermod -aG %2 %3» и войдите в систему заново.</source>
        <translation>No access to port %1. Run &quot;sudo usermod -aG %2 %3&quot; and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 не открывается: %2.</source>
        <translation>Port %1 cannot be opened: %2.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой. Закройте ее.</source>
        <translation>Port %1 is in use by another program. Close it.</translation>
    </message>
    <message>
        <source>неизвестен</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Адаптер %1 не сохраняет нечетную четность (драйвер %2), а без нее HART не работает.</source>
        <translation>Adapter %1 does not keep odd parity (driver %2), and HART does not work without it.</translation>
    </message>
    <message>
        <source> Старые драйверы ch341 ее не умеют: обновите ядро или возьмите другой адаптер.</source>
        <translation> Old ch341 drivers lack it: update the kernel or use another adapter.</translation>
    </message>
    <message>
        <source> Возьмите другой адаптер.</source>
        <translation> Use another adapter.</translation>
    </message>
    <message>
        <source>Работает ModemManager, и для адаптера нет правила, запрещающего ему открывать порт %1; он может занять порт без предупреждения. Добавьте в /etc/udev/rules.d/99-hart.rules строку ATTRS{idVendor}==&quot;%2&quot;, ATTRS{idProduct}==&quot;%3&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot;.</source>
        <translation>ModemManager is running and no rule forbids it to open port %1; it may take the port without warning. Add the line ATTRS{idVendor}==&quot;%2&quot;, ATTRS{idProduct}==&quot;%3&quot;, ENV{ID_MM_DEVICE_IGNORE}=&quot;1&quot; to /etc/udev/rules.d/99-hart.rules.</translation>
    </message>
    <message>
        <source>Таймер задержки FTDI %1 мс задерживает каждый ответ. Программа включает режим низкой задержки при открытии порта, если это разрешено; иначе выполните «echo 1 | sudo tee /sys/class/tty/%2/device/latency_timer».</source>
        <translation>The FTDI latency timer of %1 ms delays every reply. The program turns on low latency when it opens the port, if permitted; otherwise run &quot;echo 1 | sudo tee /sys/class/tty/%2/device/latency_timer&quot;.</translation>
    </message>
    <message>
        <source>Порт %1 готов к работе.</source>
        <translation>Port %1 is ready.</translation>
    </message>
    <message>
        <source> Укажите в файле настроек FlowControl=None.</source>
        <translation> Set FlowControl=None in the settings file.</translation>
    </message>
</context>
<context>
    <name>PortOpenError</name>
    <message>
        <source>Порт %1 не найден: такого устройства нет в системе. Проверьте, что адаптер подключён, и выберите порт в настройке COM-порта.</source>
        <translation>Port %1 not found: there is no such device in the system. Check that the adapter is connected and select the port in the serial port settings.</translation>
    </message>
    <message>
        <source>Нет прав на доступ к порту %1: пользователь должен входить в группу %2 (группа-владелец устройства). Добавьте его командой «sudo usermod -aG %2 $USER» и войдите в систему заново.</source>
        <translation>No permission to access port %1: the user must be in group %2 (the group owning the device). Add the user with &quot;sudo usermod -aG %2 $USER&quot; and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой.</source>
        <translation>Port %1 is in use by another program.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: %2. Закройте её и повторите.</source>
        <translation>Port %1 is in use by another program: %2. Close it and try again.</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода на порту %1: адаптер отключён от компьютера или порт отсутствует физически.</source>
        <translation>Input/output error on port %1: the adapter is disconnected from the computer or the port is not physically present.</translation>
    </message>
    <message>
        <source>Устройство %1 не является последовательным портом.</source>
        <translation>Device %1 is not a serial port.</translation>
    </message>
    <message>
        <source>Системная ошибка %1: %2</source>
        <translation>System error %1: %2</translation>
    </message>
    <message>
        <source>Причина неизвестна.</source>
        <translation>Unknown cause.</translation>
    </message>
</context>
<context>
    <name>PortSettings</name>
    <message>
        <source>Программное управление потоком (XON/XOFF) из настроек порта к линии HART не применяется.</source>
        <translation>Software flow control (XON/XOFF) from the port settings is not applied to the HART line.</translation>
    </message>
</context>
<context>
    <name>ReportHtml</name>
    <message>
        <source>Прибор</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Код</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Ед. изм.</source>
        <translation>Units</translation>
    </message>
    <message>
        <source>До работ</source>
        <translation>As found</translation>
    </message>
    <message>
        <source>После работ</source>
        <translation>As left</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>изменено</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>Изменено параметров: %1.</source>
        <translation>Parameters changed: %1.</translation>
    </message>
    <message>
        <source>Калибровочная таблица</source>
        <translation>Calibration table</translation>
    </message>
    <message>
        <source>Таблица не считывалась.</source>
        <translation>The table was not read.</translation>
    </message>
    <message>
        <source>№</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>Уровень, м</source>
        <translation>Level, m</translation>
    </message>
    <message>
        <source>Журнал пуст.</source>
        <translation>The log is empty.</translation>
    </message>
    <message>
        <source>Отчет о настройке прибора</source>
        <translation>Device configuration report</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>language code of the report</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Снимок до работ: %1</source>
        <translation>As-found snapshot: %1</translation>
    </message>
    <message>
        <source>Снимок после работ: %1</source>
        <translation>As-left snapshot: %1</translation>
    </message>
    <message>
        <source>Каталог параметров: %1</source>
        <translation>Parameter catalogue: %1</translation>
    </message>
    <message>
        <source>Версия программы: %1</source>
        <translation>Program version: %1</translation>
    </message>
    <message>
        <source>Примечание</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>Исполнитель: %1</source>
        <translation>Performed by: %1</translation>
    </message>
    <message>
        <source>Подпись: ____________________</source>
        <translation>Signature: ____________________</translation>
    </message>
    <message>
        <source>Калибровочной таблицы у прибора этого типа нет.</source>
        <translation>Devices of this type have no calibration table.</translation>
    </message>
    <message>
        <source>Таблица не изменилась.</source>
        <translation>The table has not changed.</translation>
    </message>
    <message>
        <source>Изменено точек таблицы: %1.</source>
        <translation>Table points changed: %1.</translation>
    </message>
    <message>
        <source>Снимки сняты с разных приборов: полный адрес до работ %1, после работ %2.</source>
        <translation>The snapshots come from different devices: long address %1 as found, %2 as left.</translation>
    </message>
    <message>
        <source>Приложение. Журнал событий</source>
        <translation>Appendix. Event log</translation>
    </message>
</context>
<context>
    <name>ReportPdf</name>
    <message>
        <source>Не удалось создать файл %1: %2</source>
        <translation>Cannot create file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
</context>
<context>
    <name>SnapshotActions</name>
    <message>
        <source>Конфигурация прибора (*.json);;Все файлы (*)</source>
        <translation>Device configuration (*.json);;All files (*)</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Сохранить конфигурацию…</source>
        <translation>Save configuration…</translation>
    </message>
    <message>
        <source>Сравнить с файлом…</source>
        <translation>Compare with file…</translation>
    </message>
    <message>
        <source>Восстановить из файла…</source>
        <translation>Restore from file…</translation>
    </message>
    <message>
        <source>Отчет…</source>
        <translation>Report…</translation>
    </message>
    <message>
        <source>Прибор не найден. Выполните поиск прибора.</source>
        <translation>No device found. Search for the device first.</translation>
    </message>
    <message>
        <source>Остановите опрос прибора.</source>
        <translation>Stop polling the device first.</translation>
    </message>
    <message>
        <source>Не удалось прочитать файл %1: %2</source>
        <translation>Could not read the file %1: %2</translation>
    </message>
    <message>
        <source>Файл снят с прибора другого типа:
%1

Продолжить всё равно?</source>
        <translation>The file was taken from another kind of device:
%1

Continue anyway?</translation>
    </message>
    <message>
        <source>%1

Продолжить?</source>
        <translation>%1

Continue?</translation>
    </message>
    <message>
        <source>Оператор / примечание:</source>
        <translation>Operator / note:</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Сохранить конфигурацию</source>
        <translation>Save configuration</translation>
    </message>
    <message>
        <source>Не считано параметров прибора: %1. Считать их перед сохранением?</source>
        <translation>Device parameters not read: %1. Read them before saving?</translation>
    </message>
    <message>
        <source>Конфигурация не сохранена в файл %1: %2</source>
        <translation>Configuration not saved to the file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Could not save the file %1: %2</translation>
    </message>
    <message>
        <source>Конфигурация сохранена в файл %1.</source>
        <translation>Configuration saved to the file %1.</translation>
    </message>
    <message>
        <source>Сравнение с файлом</source>
        <translation>Compare with file</translation>
    </message>
    <message>
        <source>Восстановление из файла</source>
        <translation>Restore from file</translation>
    </message>
    <message>
        <source>Настраиваемые параметры прибора совпадают с файлом.</source>
        <translation>The device&apos;s configurable parameters match the file.</translation>
    </message>
    <message>
        <source>Записать в прибор параметры из файла (%1)?

%2</source>
        <translation>Write the parameters from the file to the device (%1)?

%2</translation>
    </message>
    <message>
        <source>Отчет</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Состояние прибора до работ («как найдено»):</source>
        <translation>The device&apos;s state before the work (&quot;as found&quot;):</translation>
    </message>
    <message>
        <source>Из файла…</source>
        <translation>From file…</translation>
    </message>
    <message>
        <source>Текущие значения</source>
        <translation>Current values</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf);;Страница HTML (*.html *.htm)</source>
        <translation>PDF document (*.pdf);;HTML page (*.html *.htm)</translation>
    </message>
    <message>
        <source>укажите имя файла с расширением .pdf или .html</source>
        <translation>give a file name ending in .pdf or .html</translation>
    </message>
    <message>
        <source>Не удалось сохранить отчет в файл %1: %2</source>
        <translation>Could not save the report to the file %1: %2</translation>
    </message>
    <message>
        <source>Отчет сохранен в файл %1.</source>
        <translation>Report saved to the file %1.</translation>
    </message>
    <message>
        <source>Файл %1 уже существует. Заменить его?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
    <message>
        <source>Считать таблицу из прибора</source>
        <translation>Read the table from the device</translation>
    </message>
    <message>
        <source>Конфигурация сохранена в файл %1 без калибровочной таблицы: таблица не считана.</source>
        <translation>Configuration saved to the file %1 without the calibration table: the table was not read.</translation>
    </message>
    <message>
        <source>Калибровочная таблица: отличающихся точек %1; будет записана таблица из файла.</source>
        <translation>Calibration table: %1 points differ; the table of the file will be written.</translation>
    </message>
    <message>
        <source>Точка таблицы %1 не совпадает с файлом: в приборе %2, в файле %3.</source>
        <translation>Table point %1 does not match the file: %2 in the device, %3 in the file.</translation>
    </message>
    <message>
        <source>Восстановление не удалось: прибор хранит не то, что записано.</source>
        <translation>Restore failed: the device does not hold what was written.</translation>
    </message>
    <message>
        <source>Значения прибора считаны после записи и совпадают с файлом.</source>
        <translation>The device&apos;s values were read back after the write and match the file.</translation>
    </message>
    <message>
        <source>%1

Построить отчет о двух разных приборах?</source>
        <translation>%1

Make a report of two different devices?</translation>
    </message>
    <message>
        <source>В файле нет калибровочной таблицы; таблица прибора не записывается.</source>
        <translation>The file has no calibration table; the device&apos;s table is not written.</translation>
    </message>
    <message>
        <source>Прибор не считан после работ; отчет не построен.</source>
        <translation>The device was not read after the work; the report was not made.</translation>
    </message>
</context>
<context>
    <name>SnapshotCompare</name>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>%1: у прибора %2, в файле %3.</source>
        <translation>%1: device %2, file %3.</translation>
    </message>
    <message>
        <source>Файл снят с другого прибора: заводской номер %1, у прибора %2.</source>
        <translation>The file was taken from another device: serial number %1, this device %2.</translation>
    </message>
    <message>
        <source>Прибор заблокирован: запись параметров будет отклонена, пока блокировка не снята.</source>
        <translation>The device is locked: writing parameters will be refused until the lock is released.</translation>
    </message>
    <message>
        <source>Уровень доступа прибора не считан; запись метрологических параметров может быть запрещена.</source>
        <translation>The device access level has not been read; writing metrological parameters may be refused.</translation>
    </message>
    <message>
        <source>Изменение метрологических параметров запрещено. Перед записью установите уровень доступа «Разрешить изменение метрологических параметров».</source>
        <translation>Changing metrological parameters is prohibited. Before writing, set the access level &quot;Allow changing metrological parameters&quot;.</translation>
    </message>
    <message>
        <source>Таблица прибора не считана; таблицы не сравнивались.</source>
        <translation>The device&apos;s table was not read; the tables were not compared.</translation>
    </message>
    <message>
        <source>В файле нет калибровочной таблицы; таблицы не сравнивались.</source>
        <translation>The file has no calibration table; the tables were not compared.</translation>
    </message>
    <message>
        <source>Параметр 0x%1 «%2» не совпадает с файлом: в приборе %3, в файле %4.</source>
        <translation>Parameter 0x%1 &quot;%2&quot; does not match the file: %3 in the device, %4 in the file.</translation>
    </message>
</context>
<context>
    <name>SnapshotJson</name>
    <message>
        <source>ожидается целое число от %1 до %2</source>
        <translation>expected an integer from %1 to %2</translation>
    </message>
    <message>
        <source>ожидается строка</source>
        <translation>expected a string</translation>
    </message>
    <message>
        <source>ожидается true или false</source>
        <translation>expected true or false</translation>
    </message>
    <message>
        <source>ожидается 32-битный образ числа вида 0x3f800000</source>
        <translation>expected a 32-bit number image such as 0x3f800000</translation>
    </message>
    <message>
        <source>%1поле «%2»: %3.</source>
        <translation>%1field &quot;%2&quot;: %3.</translation>
    </message>
    <message>
        <source>Раздел «identity», </source>
        <translation>Section &quot;identity&quot;, </translation>
    </message>
    <message>
        <source>ожидаются шестнадцатеричные байты</source>
        <translation>expected hexadecimal bytes</translation>
    </message>
    <message>
        <source>Файл не является документом JSON: %1 (позиция %2).</source>
        <translation>The file is not a JSON document: %1 (offset %2).</translation>
    </message>
    <message>
        <source>Файл не является снимком конфигурации: ожидается объект JSON.</source>
        <translation>The file is not a configuration snapshot: a JSON object is expected.</translation>
    </message>
    <message>
        <source>Файл не является снимком конфигурации: нет поля «schema» со значением «%1».</source>
        <translation>The file is not a configuration snapshot: no &quot;schema&quot; field with the value &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Версия формата снимка %1 не поддерживается (ожидается %2).</source>
        <translation>Snapshot format version %1 is not supported (expected %2).</translation>
    </message>
    <message>
        <source>ожидаются дата и время в форме ISO 8601</source>
        <translation>expected a date and time in ISO 8601 form</translation>
    </message>
    <message>
        <source>ожидается объект</source>
        <translation>expected an object</translation>
    </message>
    <message>
        <source>ожидается массив</source>
        <translation>expected an array</translation>
    </message>
    <message>
        <source>Параметр %1, </source>
        <translation>Parameter %1, </translation>
    </message>
    <message>
        <source>неизвестный тип</source>
        <translation>unknown type</translation>
    </message>
    <message>
        <source>Точка таблицы %1, </source>
        <translation>Table point %1, </translation>
    </message>
    <message>
        <source>больше %1 точек</source>
        <translation>more than %1 points</translation>
    </message>
    <message>
        <source>Файл снимка поврежден. </source>
        <translation>The snapshot file is damaged. </translation>
    </message>
    <message>
        <source>Не удалось создать файл %1: %2</source>
        <translation>Cannot create file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл %1: %2</source>
        <translation>Cannot save file %1: %2</translation>
    </message>
    <message>
        <source>не соответствует полю «%1»</source>
        <translation>does not match field &quot;%1&quot;</translation>
    </message>
</context>
<context>
    <name>SummaryRows</name>
    <message>
        <source>Код производителя</source>
        <translation>Manufacturer code</translation>
    </message>
    <message>
        <source>Тип прибора</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Версия протокола</source>
        <translation>Protocol revision</translation>
    </message>
    <message>
        <source>Версия команд прибора</source>
        <translation>Device command revision</translation>
    </message>
    <message>
        <source>Версия программы</source>
        <translation>Software revision</translation>
    </message>
    <message>
        <source>Версия модулей</source>
        <translation>Hardware revision</translation>
    </message>
    <message>
        <source>Физический интерфейс</source>
        <translation>Physical signaling</translation>
    </message>
    <message>
        <source>Заводской номер</source>
        <translation>Serial number</translation>
    </message>
    <message>
        <source>Полный адрес</source>
        <translation>Long address</translation>
    </message>
    <message>
        <source>Короткий адрес</source>
        <translation>Polling address</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Описание</source>
        <translation>Descriptor</translation>
    </message>
    <message>
        <source>Заметки</source>
        <translation>Message</translation>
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
        <source>Версия программы для работы с  уровнемером с гибким зондом</source>
        <translation>The program version for the level gauge with a flexible probe</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>© 2026 Разработчики hartconf. Программа распространяется на условиях GNU GPL версии 3 или любой более поздней версии без каких-либо гарантий.</source>
        <translation>© 2026 The hartconf developers. Distributed under the GNU GPL version 3 or any later version, without any warranty.</translation>
    </message>
</context>
<context>
    <name>TFAccess</name>
    <message>
        <source>Управление доступом</source>
        <translation>Access control</translation>
    </message>
    <message>
        <source>Запретить изменение метрологических параметров</source>
        <translation>Prohibit changing metrological parameters</translation>
    </message>
    <message>
        <source>Разрешить изменение метрологических параметров</source>
        <translation>Allow changing metrological parameters</translation>
    </message>
    <message>
        <source>Разрешить полный доступ</source>
        <translation>Allow full access</translation>
    </message>
    <message>
        <source>Пароль</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Ошибка ввода</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>Некорректно введен пароль!</source>
        <translation>Invalid password entered!</translation>
    </message>
</context>
<context>
    <name>TFCom</name>
    <message>
        <source>Настройка COM-порта</source>
        <translation>Serial port settings</translation>
    </message>
    <message>
        <source>Линия DTR</source>
        <translation>DTR line</translation>
    </message>
    <message>
        <source>Выключена</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Включена</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Линия RTS</source>
        <translation>RTS line</translation>
    </message>
    <message>
        <source>Аппаратное управление потоком</source>
        <translation>Hardware flow control</translation>
    </message>
    <message>
        <source>Включена на время передачи</source>
        <translation>On while transmitting</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Проверить порт</source>
        <translation>Check port</translation>
    </message>
    <message>
        <source>Настройки порта не сохранены.
</source>
        <translation>The port settings were not saved.
</translation>
    </message>
    <message>
        <source>Запомненный порт %1 не найден.</source>
        <translation>The remembered port %1 was not found.</translation>
    </message>
    <message>
        <source>Запомненный порт %1 не найден; порт не выбран.</source>
        <translation>The remembered port %1 was not found; no port is selected.</translation>
    </message>
    <message>
        <source>Запомненный порт %1 не найден; сохранен порт %2.</source>
        <translation>The remembered port %1 was not found; port %2 is saved.</translation>
    </message>
    <message>
        <source>Проверяется порт %1...</source>
        <translation>Checking port %1...</translation>
    </message>
    <message>
        <source>Подключение по HART-IP</source>
        <translation>Connect over HART-IP</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Host</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Протокол</source>
        <translation>Protocol</translation>
    </message>
    <message>
        <source>Запомненный адрес HART-IP %1 неверен.</source>
        <translation>The remembered HART-IP address %1 is invalid.</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Чтобы все же сохранить порт %1, нажмите «ОК» еще раз.</source>
        <translation>To store port %1 anyway, press &quot;OK&quot; again.</translation>
    </message>
    <message>
        <source>Ожидание ответа, мс</source>
        <translation>Reply wait, ms</translation>
    </message>
</context>
<context>
    <name>TFCommand</name>
    <message>
        <source>Выполнить команду</source>
        <translation>Execute command</translation>
    </message>
    <message>
        <source>Команда:</source>
        <translation>Command:</translation>
    </message>
    <message>
        <source>Параметр:</source>
        <translation>Parameter:</translation>
    </message>
    <message>
        <source>Выполнить</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Ошибка ввода</source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>Некорректно введена команда!</source>
        <translation>Invalid command entered!</translation>
    </message>
</context>
<context>
    <name>TFDeviceList</name>
    <message>
        <source>Устройства на линии</source>
        <translation>Devices on the line</translation>
    </message>
    <message>
        <source>Выберите устройство для работы:</source>
        <translation>Choose the device to work with:</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Производитель</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Тип прибора</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>код ошибки %1</source>
        <translation>error code %1</translation>
    </message>
    <message>
        <source>Выбрать</source>
        <translation>Choose</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Подустройство %1 системы ввода-вывода по адресу %2; обмен с ним идет через нее.</source>
        <translation>Sub-device %1 of the I/O system at address %2; it is reached through that system.</translation>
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
        <translation>Device information</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Параметры</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>Калибровка</source>
        <translation>Calibration</translation>
    </message>
    <message>
        <source>Чтение переменных</source>
        <translation>Readout</translation>
    </message>
    <message>
        <source>Время обновления:</source>
        <translation>Last update:</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>Запустить</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Пакетный режим</source>
        <translation>Burst mode</translation>
    </message>
    <message>
        <source>Байт состояния</source>
        <translation>Status byte</translation>
    </message>
    <message>
        <source>Разное</source>
        <translation>Miscellaneous</translation>
    </message>
    <message>
        <source>Сбросить флаг изменения конфигурации</source>
        <translation>Reset configuration changed flag</translation>
    </message>
    <message>
        <source>Перезапустить устройство</source>
        <translation>Restart device</translation>
    </message>
    <message>
        <source>Команды калибровки</source>
        <translation>Calibration commands…</translation>
    </message>
    <message>
        <source>Тест</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Подстройка первичной переменной</source>
        <translation>Primary variable trim</translation>
    </message>
    <message>
        <source>Установить нижнюю калибровочную точку</source>
        <translation>Set lower calibration point</translation>
    </message>
    <message>
        <source>Установить верхнюю калибровочную точку</source>
        <translation>Set upper calibration point</translation>
    </message>
    <message>
        <source>Установить ноль</source>
        <translation>Set zero</translation>
    </message>
    <message>
        <source>Сбросить подстройку</source>
        <translation>Reset trim</translation>
    </message>
    <message>
        <source>Подстройка токовой петли</source>
        <translation>Loop current trim</translation>
    </message>
    <message>
        <source>Установить ток</source>
        <translation>Set current</translation>
    </message>
    <message>
        <source>мА (уст.)</source>
        <translation>mA (set)</translation>
    </message>
    <message>
        <source>Подстроить 4 мА</source>
        <translation>Trim 4 mA</translation>
    </message>
    <message>
        <source>мА (изм.)</source>
        <translation>mA (measured)</translation>
    </message>
    <message>
        <source>Подстроить 20 мА</source>
        <translation>Trim 20 mA</translation>
    </message>
    <message>
        <source>Выйти из режима фиксированного тока</source>
        <translation>Exit fixed current mode</translation>
    </message>
    <message>
        <source>Установка диапазона</source>
        <translation>Range setting</translation>
    </message>
    <message>
        <source>Нижний предел измерений (соответствует 4 мА):</source>
        <translation>Lower range value (corresponds to 4 mA):</translation>
    </message>
    <message>
        <source>Верхний предел измерений (соответствует 20 мА):</source>
        <translation>Upper range value (corresponds to 20 mA):</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Установка диапазона по текущему значению первичной переменной</source>
        <translation>Range setting from the present primary variable value</translation>
    </message>
    <message>
        <source>Установить нижний предел измерения</source>
        <translation>Set lower range value</translation>
    </message>
    <message>
        <source>Установить верхний предел измерения</source>
        <translation>Set upper range value</translation>
    </message>
    <message>
        <source>Калибровочная таблица</source>
        <translation>Calibration table</translation>
    </message>
    <message>
        <source>Неисправность устройства</source>
        <translation>Device malfunction</translation>
    </message>
    <message>
        <source>Конфигурация изменена</source>
        <translation>Configuration changed</translation>
    </message>
    <message>
        <source>Фиксированный ток в петле</source>
        <translation>Loop current fixed</translation>
    </message>
    <message>
        <source>Насыщение токовой петли</source>
        <translation>Loop current saturated</translation>
    </message>
    <message>
        <source>Холодный старт</source>
        <translation>Cold start</translation>
    </message>
    <message>
        <source>Устройство</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Подключение</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>Справка</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Найти устройство</source>
        <translation>Find device</translation>
    </message>
    <message>
        <source>F3</source>
        <translation>F3</translation>
    </message>
    <message>
        <source>Найти</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>Считать параметры</source>
        <translation>Read parameters</translation>
    </message>
    <message>
        <source>F2</source>
        <translation>F2</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Записать параметры</source>
        <translation>Write parameters</translation>
    </message>
    <message>
        <source>F4</source>
        <translation>F4</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Запустить/остановить калибровку</source>
        <translation>Start/stop readout</translation>
    </message>
    <message>
        <source>F5</source>
        <translation>F5</translation>
    </message>
    <message>
        <source>Запуск/Остановка</source>
        <translation>Start/Stop</translation>
    </message>
    <message>
        <source>Разрешить/запретить изменение метрологических параметров</source>
        <translation>Allow/prohibit changing metrological parameters…</translation>
    </message>
    <message>
        <source>F8</source>
        <translation>F8</translation>
    </message>
    <message>
        <source>Настройка &amp;COM-порта</source>
        <translation>&amp;Serial port settings…</translation>
    </message>
    <message>
        <source>Настройка COM-порта</source>
        <translation>Serial port settings…</translation>
    </message>
    <message>
        <source>COM-порт</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About…</translation>
    </message>
    <message>
        <source>F1</source>
        <translation>F1</translation>
    </message>
    <message>
        <source>Очистить журнал событий</source>
        <translation>Clear event log</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>; используются параметры по умолчанию.</source>
        <translation>; default settings are used.</translation>
    </message>
    <message>
        <source>Копировать</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Выделить всё</source>
        <translation>Select all</translation>
    </message>
    <message>
        <source>Сохранить журнал…</source>
        <translation>Save log…</translation>
    </message>
    <message>
        <source>Сохранить журнал</source>
        <translation>Save log</translation>
    </message>
    <message>
        <source>Текстовые файлы (*.log *.txt);;Все файлы (*)</source>
        <translation>Text files (*.log *.txt);;All files (*)</translation>
    </message>
    <message>
        <source>Сохранение журнала</source>
        <translation>Saving the log</translation>
    </message>
    <message>
        <source>Не удалось сохранить журнал в файл %1: %2</source>
        <translation>Cannot save the log to file %1: %2</translation>
    </message>
    <message>
        <source>Считать таблицу из прибора</source>
        <translation>Read the table from the device</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Буфер обмена содержит некорректное значение.</source>
        <translation>The clipboard holds an invalid value.</translation>
    </message>
    <message>
        <source>Невозможно открыть порт %1.</source>
        <translation>Cannot open port %1.</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Установка диапазона 4-20 мА...</source>
        <translation>Setting the 4-20 mA range…</translation>
    </message>
    <message>
        <source>Установка верхнего предела измерения, соответствующего 20 мА...</source>
        <translation>Setting the upper range value (20 mA)…</translation>
    </message>
    <message>
        <source>Установка нижнего предела измерения, соответствующего 4 мА...</source>
        <translation>Setting the lower range value (4 mA)…</translation>
    </message>
    <message>
        <source>Сброс флага изменения конфигурации...</source>
        <translation>Resetting the configuration changed flag…</translation>
    </message>
    <message>
        <source>Установка фиксированного тока в петле...</source>
        <translation>Setting a fixed loop current…</translation>
    </message>
    <message>
        <source>Перезапуск устройства...</source>
        <translation>Restarting the device…</translation>
    </message>
    <message>
        <source>Установка нуля...</source>
        <translation>Setting zero…</translation>
    </message>
    <message>
        <source>Подстройка тока 4 мА...</source>
        <translation>Trimming the 4 mA current…</translation>
    </message>
    <message>
        <source>Подстройка тока 20 мА...</source>
        <translation>Trimming the 20 mA current…</translation>
    </message>
    <message>
        <source>Сброс подстройки первичной переменной...</source>
        <translation>Resetting the primary variable trim…</translation>
    </message>
    <message>
        <source>Выход из режима фиксированного тока...</source>
        <translation>Exiting fixed current mode…</translation>
    </message>
    <message>
        <source>Установка верхнего предельного уровня...</source>
        <translation>Setting the upper calibration point…</translation>
    </message>
    <message>
        <source>Установка нижнего предельного уровня...</source>
        <translation>Setting the lower calibration point…</translation>
    </message>
    <message>
        <source>калибровка не закончена</source>
        <translation>the calibration is not finished</translation>
    </message>
    <message>
        <source>калибровочная таблица изменена</source>
        <translation>the calibration table has been changed</translation>
    </message>
    <message>
        <source>отмеченные параметры не записаны</source>
        <translation>the checked parameters are not written</translation>
    </message>
    <message>
        <source>Закрытие программы</source>
        <translation>Closing the program</translation>
    </message>
    <message>
        <source>Не записано в прибор: %1. Закрыть программу?</source>
        <translation>Not written to the device: %1. Close the program?</translation>
    </message>
    <message>
        <source>Да</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Нет</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Адреса 16–63 бывают у приборов HART 6 и 7.</source>
        <translation>Addresses 16–63 exist on HART 6 and 7 devices.</translation>
    </message>
    <message>
        <source>Поиск опрашивает адреса 0–%1; без ответа он займет не более %2 с.</source>
        <translation>The search polls addresses 0–%1; with no answer it takes at most %2 s.</translation>
    </message>
    <message>
        <source>Положение окна не сохранено.
</source>
        <translation>The window position was not saved.
</translation>
    </message>
    <message>
        <source>Опросить все адреса и выбрать устройство из списка</source>
        <translation>Poll every address and choose a device from the list</translation>
    </message>
    <message>
        <source>не выбран</source>
        <translation>not chosen</translation>
    </message>
    <message>
        <source>Порт %1: устройство отвечает</source>
        <translation>Port %1: the device answers</translation>
    </message>
    <message>
        <source>Порт %1: устройство не отвечает</source>
        <translation>Port %1: the device does not answer</translation>
    </message>
    <message>
        <source>Порт %1: устройство не выбрано</source>
        <translation>Port %1: no device chosen</translation>
    </message>
    <message>
        <source>&amp;Устройство</source>
        <translation>&amp;Device</translation>
    </message>
    <message>
        <source>&amp;Подключение</source>
        <translation>&amp;Connection</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Найти устройство</source>
        <translation>&amp;Find device</translation>
    </message>
    <message>
        <source>&amp;Считать параметры</source>
        <translation>&amp;Read parameters</translation>
    </message>
    <message>
        <source>&amp;Записать параметры</source>
        <translation>&amp;Write parameters</translation>
    </message>
    <message>
        <source>Запустить/&amp;остановить калибровку</source>
        <translation>&amp;Start/stop readout</translation>
    </message>
    <message>
        <source>&amp;Разрешить/запретить изменение метрологических параметров</source>
        <translation>&amp;Allow/prohibit changing metrological parameters…</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>A&amp;bout…</translation>
    </message>
    <message>
        <source>&amp;Опрашивать адреса 0–63</source>
        <translation>&amp;Poll addresses 0–63</translation>
    </message>
    <message>
        <source>Найти &amp;все устройства</source>
        <translation>Find a&amp;ll devices</translation>
    </message>
    <message>
        <source>Универсальные параметры</source>
        <translation>Universal parameters</translation>
    </message>
    <message>
        <source>Настройка поиска не сохранена. %1</source>
        <translation>The search setting is not saved. %1</translation>
    </message>
    <message>
        <source>Подустройства...</source>
        <translation>Sub-devices...</translation>
    </message>
    <message>
        <source>Устройства за системой ввода-вывода по адресу 0: выбор одного из них.</source>
        <translation>The devices behind the I/O system at address 0: choose one of them.</translation>
    </message>
    <message>
        <source>Система ввода-вывода: %1 (%2)</source>
        <translation>I/O system: %1 (%2)</translation>
    </message>
    <message>
        <source>%1: %2 (%3), карта %4, канал %5</source>
        <translation>%1: %2 (%3), card %4, channel %5</translation>
    </message>
    <message>
        <source>За системой ввода-вывода нет устройств.</source>
        <translation>There are no devices behind the I/O system.</translation>
    </message>
    <message>
        <source>Подустройства</source>
        <translation>Sub-devices</translation>
    </message>
    <message>
        <source>Устройство для обмена:</source>
        <translation>Device to talk to:</translation>
    </message>
    <message>
        <source>Обмен идет с системой ввода-вывода.</source>
        <translation>The exchange goes to the I/O system.</translation>
    </message>
    <message>
        <source>Выбрано подустройство %1 (%2); найдите его поиском устройства.</source>
        <translation>Sub-device %1 (%2) chosen; find it with the device search.</translation>
    </message>
    <message>
        <source>Диапазон не установлен: нижний предел (%1) должен быть меньше верхнего (%2).</source>
        <translation>Range not set: the lower limit (%1) must be below the upper one (%2).</translation>
    </message>
    <message>
        <source>Принять текущее значение первичной переменной за верхний предел измерения (20 мА)?

Диапазон прибора изменится, ток в петле будет пересчитан по новому диапазону.</source>
        <translation>Take the present primary variable value as the upper range limit (20 mA)?

The device&apos;s range will change and the loop current will follow the new range.</translation>
    </message>
    <message>
        <source>Принять текущее значение первичной переменной за нижний предел измерения (4 мА)?

Диапазон прибора изменится, ток в петле будет пересчитан по новому диапазону.</source>
        <translation>Take the present primary variable value as the lower range limit (4 mA)?

The device&apos;s range will change and the loop current will follow the new range.</translation>
    </message>
    <message>
        <source>Зафиксировать ток в петле на %1 мА?

Ток перестанет следовать измерению до выхода из режима фиксированного тока; система, принимающая сигнал прибора, получит этот ток.</source>
        <translation>Fix the loop current at %1 mA?

The current will stop following the measurement until fixed current mode is left; the system receiving the device&apos;s signal will get this current.</translation>
    </message>
    <message>
        <source>Перезапустить прибор?

Во время перезапуска прибор не отвечает, ток в петле не соответствует измерению.</source>
        <translation>Restart the device?

While it restarts the device does not answer and the loop current does not follow the measurement.</translation>
    </message>
    <message>
        <source>Установить ноль?

Текущее значение первичной переменной будет принято прибором за ноль; показания и ток в петле сместятся.</source>
        <translation>Set zero?

The device will take the present primary variable value as zero; readings and the loop current will shift.</translation>
    </message>
    <message>
        <source>Порт %1: не открывается</source>
        <translation>Port %1: does not open</translation>
    </message>
    <message>
        <source>Выбрано подустройство %1 (%2).</source>
        <translation>Sub-device %1 (%2) chosen.</translation>
    </message>
</context>
<context>
    <name>TFMonitor</name>
    <message>
        <source>Сохранить обмен…</source>
        <translation>Save exchange…</translation>
    </message>
    <message>
        <source>Очистить</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>Монитор обмена</source>
        <translation>Frame monitor</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Сохранить обмен</source>
        <translation>Save exchange</translation>
    </message>
    <message>
        <source>Файлы Wireshark (*.pcapng)</source>
        <translation>Wireshark files (*.pcapng)</translation>
    </message>
</context>
<context>
    <name>TFParam</name>
    <message>
        <source>Установка параметра</source>
        <translation>Set parameter</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Код параметра</source>
        <translation>Parameter code</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>ОК</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Буфер обмена содержит некорректное значение.</source>
        <translation>The clipboard holds an invalid value.</translation>
    </message>
</context>
<context>
    <name>TFWait</name>
    <message>
        <source>Обмен по HART</source>
        <translation>HART communication</translation>
    </message>
    <message>
        <source>Ждите, выполняется обмен данными...</source>
        <translation>Please wait, exchanging data…</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ждите, выполняется поиск устройств...</source>
        <translation>Please wait, searching for devices…</translation>
    </message>
    <message>
        <source>Ждите, выполняется чтение параметров...</source>
        <translation>Please wait, reading parameters…</translation>
    </message>
    <message>
        <source>Ждите, выполняется запись параметров...</source>
        <translation>Please wait, writing parameters…</translation>
    </message>
    <message>
        <source>Ждите, выполняется чтение калибровочной таблицы...</source>
        <translation>Please wait, reading the calibration table…</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>Невозможно открыть порт %1.</source>
        <translation>Cannot open port %1.</translation>
    </message>
    <message>
        <source>Невозможно закрыть порт %1.</source>
        <translation>Cannot close port %1.</translation>
    </message>
    <message>
        <source>Ждите, выполняется опрос всех адресов...</source>
        <translation>Please wait, polling every address...</translation>
    </message>
    <message>
        <source>Опрашивается адрес %1 из %2–%3, осталось не более %4</source>
        <translation>Polling address %1 of %2–%3, at most %4 left</translation>
    </message>
</context>
<context>
    <name>TFormSCalibr</name>
    <message>
        <source>Начальные параметры калибровки</source>
        <translation>Initial calibration parameters</translation>
    </message>
    <message>
        <source>Введите начальные параметры</source>
        <translation>Enter the initial parameters</translation>
    </message>
    <message>
        <source>Количество точек калибровки</source>
        <translation>Number of calibration points</translation>
    </message>
    <message>
        <source>Нижняя калибровочная точка, м</source>
        <translation>Lower calibration point, m</translation>
    </message>
    <message>
        <source>Верхняя калибровочная точка, м</source>
        <translation>Upper calibration point, m</translation>
    </message>
    <message>
        <source>Далее &gt;&gt;</source>
        <translation>Next &gt;</translation>
    </message>
    <message>
        <source>Ошибка ввода </source>
        <translation>Input error</translation>
    </message>
    <message>
        <source>Количество точек должно находится в диапазоне от %1 до %2.</source>
        <translation>The number of points must be between %1 and %2.</translation>
    </message>
</context>
<context>
    <name>Transaction</name>
    <message>
        <source>Устройство не отвечает.</source>
        <translation>Device does not respond.</translation>
    </message>
    <message>
        <source>Не удалось отправить посылку, возможно, ошибка %1.</source>
        <translation>Cannot send the request; %1 may have failed.</translation>
    </message>
    <message>
        <source>Устройство не шлет посылки в пакетном режиме.</source>
        <translation>The device sends no burst mode frames.</translation>
    </message>
    <message>
        <source>Команда %1 не отправлена: она не предназначена для устройства другого производителя.</source>
        <translation>Command %1 not sent: it is not meant for a device of another manufacturer.</translation>
    </message>
    <message>
        <source>Команда: %1; Код ошибки: %2 %3; повторный запрос %4.</source>
        <translation>Command: %1; Error code: %2 %3; asking again (%4).</translation>
    </message>
    <message>
        <source>Устройство занято; команда: %1; код ошибки: %2 %3</source>
        <translation>The device is busy; command: %1; error code: %2 %3</translation>
    </message>
    <message>
        <source>Ответ устройства короче ожидаемого</source>
        <translation>The device&apos;s reply is shorter than expected</translation>
    </message>
    <message>
        <source>Пропущено кадров: %1, см. «Монитор обмена»</source>
        <translation>Frames set aside: %1, see &quot;Frame monitor&quot;</translation>
    </message>
    <message>
        <source>Команда: %1; %2.</source>
        <translation>Command: %1; %2.</translation>
    </message>
    <message>
        <source>Система ввода-вывода не передала подустройству команду %1; команда: %2; код ошибки: %3 %4</source>
        <translation>The I/O system did not pass command %1 on to the sub-device; command: %2; error code: %3 %4</translation>
    </message>
</context>
<context>
    <name>TrendPanel</name>
    <message>
        <source>Записывать в файл…</source>
        <translation>Record to file…</translation>
    </message>
    <message>
        <source>Остановить запись</source>
        <translation>Stop recording</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv);;Все файлы (*)</source>
        <translation>CSV files (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Сохранить тренд…</source>
        <translation>Save trend…</translation>
    </message>
    <message>
        <source>Окно:</source>
        <translation>Window:</translation>
    </message>
    <message>
        <source>Опросов в секунду: %1</source>
        <translation>Polls per second: %1</translation>
    </message>
    <message>
        <source>Запись в файл %1 остановлена: %2</source>
        <translation>Recording to file %1 stopped: %2</translation>
    </message>
    <message>
        <source>Невозможно записать файл %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>Предупреждение</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>TrendWindow</name>
    <message>
        <source>Тренд</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>График опроса прибора во времени.</source>
        <translation>The device readout plotted against time.</translation>
    </message>
</context>
<context>
    <name>UniversalPage</name>
    <message>
        <source>Подтверждение</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>Значение</source>
        <translation>Value</translation>
    </message>
    <message>
        <source>Изменение</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Дескриптор</source>
        <translation>Descriptor</translation>
    </message>
    <message>
        <source>Дата (ДД.ММ.ГГГГ)</source>
        <translation>Date (DD.MM.YYYY)</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Длинный тэг</source>
        <translation>Long tag</translation>
    </message>
    <message>
        <source>Адрес опроса</source>
        <translation>Polling address</translation>
    </message>
    <message>
        <source>Демпфирование, с</source>
        <translation>Damping, s</translation>
    </message>
    <message>
        <source>Диапазон: нижняя, верхняя граница</source>
        <translation>Range: lower, upper value</translation>
    </message>
    <message>
        <source>Единица первичной переменной</source>
        <translation>Primary variable unit</translation>
    </message>
    <message>
        <source>Подстройка 4 мА: измеренный ток</source>
        <translation>4 mA trim: measured current</translation>
    </message>
    <message>
        <source>Подстройка 20 мА: измеренный ток</source>
        <translation>20 mA trim: measured current</translation>
    </message>
    <message>
        <source>Проверка петли</source>
        <translation>Loop test</translation>
    </message>
    <message>
        <source>Фиксировать ток, мА</source>
        <translation>Fix current, mA</translation>
    </message>
    <message>
        <source>Завершить проверку</source>
        <translation>End the test</translation>
    </message>
    <message>
        <source>Записать</source>
        <translation>Write</translation>
    </message>
    <message>
        <source>Записать в устройство?</source>
        <translation>Write to the device?</translation>
    </message>
    <message>
        <source>Режим тока в петле</source>
        <translation>Loop current mode</translation>
    </message>
    <message>
        <source>по первичной переменной</source>
        <translation>follows the primary variable</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>Сбросить флаг изменения конфигурации</source>
        <translation>Reset the configuration changed flag</translation>
    </message>
</context>
<context>
    <name>UniversalPlan</name>
    <message>
        <source>%1: не более %2 знаков из латинских заглавных букв, цифр и знаков препинания.</source>
        <translation>%1: at most %2 characters of Latin capital letters, digits and punctuation.</translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Дескриптор</source>
        <translation>Descriptor</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Длинный тэг: не более 32 знаков ISO Latin-1.</source>
        <translation>Long tag: at most 32 ISO Latin-1 characters.</translation>
    </message>
    <message>
        <source>Дата «%1» не распознана: ДД.ММ.ГГГГ, годы 1900–2155.</source>
        <translation>Date &quot;%1&quot; not recognised: DD.MM.YYYY, years 1900–2155.</translation>
    </message>
    <message>
        <source>Адрес опроса «%1» не число от 0 до 63.</source>
        <translation>Polling address &quot;%1&quot; is not a number from 0 to 63.</translation>
    </message>
    <message>
        <source>Режим тока в петле «%1»: on или off.</source>
        <translation>Loop current mode &quot;%1&quot;: on or off.</translation>
    </message>
    <message>
        <source>Демпфирование «%1» не число секунд не меньше 0.</source>
        <translation>Damping &quot;%1&quot; is not a number of seconds not less than 0.</translation>
    </message>
    <message>
        <source>Диапазон «%1»: НИЖНИЙ:ВЕРХНИЙ, два разных числа.</source>
        <translation>Range &quot;%1&quot;: LOWER:UPPER, two different numbers.</translation>
    </message>
    <message>
        <source>Единица «%1» не код 0–249 и не обозначение из таблицы единиц.</source>
        <translation>Unit &quot;%1&quot; is neither a code 0–249 nor a symbol of the unit table.</translation>
    </message>
    <message>
        <source>Ток «%1» не число миллиампер от 0 до 25.</source>
        <translation>Current &quot;%1&quot; is not a number of milliamperes from 0 to 25.</translation>
    </message>
    <message>
        <source>Неизвестный параметр «%1».</source>
        <translation>Unknown parameter &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Тэг: %1</source>
        <translation>Tag: %1</translation>
    </message>
    <message>
        <source>Дескриптор: %1</source>
        <translation>Descriptor: %1</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Сообщение: %1</source>
        <translation>Message: %1</translation>
    </message>
    <message>
        <source>Длинный тэг: %1</source>
        <translation>Long tag: %1</translation>
    </message>
    <message>
        <source>Адрес опроса: %1</source>
        <translation>Polling address: %1</translation>
    </message>
    <message>
        <source>Ток в петле: %1</source>
        <translation>Loop current: %1</translation>
    </message>
    <message>
        <source>по первичной переменной</source>
        <translation>follows the primary variable</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>Демпфирование: %1 с</source>
        <translation>Damping: %1 s</translation>
    </message>
    <message>
        <source>Диапазон: %1 … %2</source>
        <translation>Range: %1 … %2</translation>
    </message>
    <message>
        <source>Единица первичной переменной: %1</source>
        <translation>Primary variable unit: %1</translation>
    </message>
    <message>
        <source>Подстройка 4 мА: измерено %1 мА</source>
        <translation>4 mA trim: %1 mA measured</translation>
    </message>
    <message>
        <source>Подстройка 20 мА: измерено %1 мА</source>
        <translation>20 mA trim: %1 mA measured</translation>
    </message>
    <message>
        <source>Сброс флага изменения конфигурации</source>
        <translation>Reset of the configuration changed flag</translation>
    </message>
    <message>
        <source>Ток в петле: измеряемый</source>
        <translation>Loop current: measured</translation>
    </message>
    <message>
        <source>Ток в петле: фиксированный %1 мА</source>
        <translation>Loop current: fixed at %1 mA</translation>
    </message>
</context>
<context>
    <name>UniversalRows</name>
    <message>
        <source>Производитель</source>
        <translation>Manufacturer</translation>
    </message>
    <message>
        <source>Тип устройства</source>
        <translation>Device type</translation>
    </message>
    <message>
        <source>Версия протокола</source>
        <translation>Protocol revision</translation>
    </message>
    <message>
        <source>Тэг</source>
        <translation>Tag</translation>
    </message>
    <message>
        <source>Дескриптор</source>
        <translation>Descriptor</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Сообщение</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Длинный тэг</source>
        <translation>Long tag</translation>
    </message>
    <message>
        <source>Адрес опроса</source>
        <translation>Polling address</translation>
    </message>
    <message>
        <source>Режим тока в петле</source>
        <translation>Loop current mode</translation>
    </message>
    <message>
        <source>по первичной переменной</source>
        <translation>follows the primary variable</translation>
    </message>
    <message>
        <source>не используется</source>
        <translation>not used</translation>
    </message>
    <message>
        <source>Первичная переменная</source>
        <translation>Primary variable</translation>
    </message>
    <message>
        <source>Ток в петле, мА</source>
        <translation>Loop current, mA</translation>
    </message>
    <message>
        <source>Процент диапазона</source>
        <translation>Percent of range</translation>
    </message>
    <message>
        <source>PV</source>
        <translation>PV</translation>
    </message>
    <message>
        <source>SV</source>
        <translation>SV</translation>
    </message>
    <message>
        <source>TV</source>
        <translation>TV</translation>
    </message>
    <message>
        <source>QV</source>
        <translation>QV</translation>
    </message>
    <message>
        <source>Переменная устройства %1</source>
        <translation>Device variable %1</translation>
    </message>
    <message>
        <source>%1; состояние 0x%2</source>
        <translation>%1; status 0x%2</translation>
    </message>
    <message>
        <source>Верхний предел датчика</source>
        <translation>Upper sensor limit</translation>
    </message>
    <message>
        <source>Нижний предел датчика</source>
        <translation>Lower sensor limit</translation>
    </message>
    <message>
        <source>Минимальный диапазон</source>
        <translation>Minimum span</translation>
    </message>
    <message>
        <source>Заводской номер датчика</source>
        <translation>Sensor serial number</translation>
    </message>
    <message>
        <source>Верхняя граница диапазона</source>
        <translation>Upper range value</translation>
    </message>
    <message>
        <source>Нижняя граница диапазона</source>
        <translation>Lower range value</translation>
    </message>
    <message>
        <source>Демпфирование, с</source>
        <translation>Damping, s</translation>
    </message>
    <message>
        <source>Передаточная функция</source>
        <translation>Transfer function</translation>
    </message>
    <message>
        <source>Ток сигнализации</source>
        <translation>Alarm current</translation>
    </message>
    <message>
        <source>Защита от записи</source>
        <translation>Write protection</translation>
    </message>
    <message>
        <source>Номер сборки</source>
        <translation>Final assembly number</translation>
    </message>
    <message>
        <source>Счетчик изменений конфигурации</source>
        <translation>Configuration change counter</translation>
    </message>
    <message>
        <source>Дополнительное состояние</source>
        <translation>Additional status</translation>
    </message>
    <message>
        <source>Биты состояния</source>
        <translation>Status bits</translation>
    </message>
    <message>
        <source>Не прочитано: команда %1</source>
        <translation>Not read: command %1</translation>
    </message>
    <message>
        <source>код ошибки %1</source>
        <translation>error code %1</translation>
    </message>
</context>
<context>
    <name>UniversalStatus</name>
    <message>
        <source>Выход первичной переменной в насыщении</source>
        <translation>Primary variable output saturated</translation>
    </message>
    <message>
        <source>Выход первичной переменной фиксирован</source>
        <translation>Primary variable output fixed</translation>
    </message>
    <message>
        <source>Требуется обслуживание</source>
        <translation>Maintenance required</translation>
    </message>
    <message>
        <source>Тревога переменной устройства</source>
        <translation>Device variable alert</translation>
    </message>
    <message>
        <source>Критический сбой питания</source>
        <translation>Critical power failure</translation>
    </message>
    <message>
        <source>Отказ</source>
        <translation>Failure</translation>
    </message>
    <message>
        <source>Вне технических условий</source>
        <translation>Outside rated conditions</translation>
    </message>
    <message>
        <source>Проверка функционирования</source>
        <translation>Function check</translation>
    </message>
    <message>
        <source>Включена имитация</source>
        <translation>Simulation active</translation>
    </message>
    <message>
        <source>Неисправна энергонезависимая память</source>
        <translation>Non-volatile memory defect</translation>
    </message>
    <message>
        <source>Неисправна оперативная память</source>
        <translation>Volatile memory defect</translation>
    </message>
    <message>
        <source>Сброс сторожевым таймером</source>
        <translation>Watchdog reset executed</translation>
    </message>
    <message>
        <source>Напряжение питания вне допуска</source>
        <translation>Supply voltage out of range</translation>
    </message>
    <message>
        <source>Условия окружающей среды вне допуска</source>
        <translation>Environmental conditions out of range</translation>
    </message>
    <message>
        <source>Неисправность электроники</source>
        <translation>Electronic defect</translation>
    </message>
    <message>
        <source>Конфигурация заблокирована</source>
        <translation>Configuration locked</translation>
    </message>
    <message>
        <source>линейная</source>
        <translation>linear</translation>
    </message>
    <message>
        <source>квадратный корень</source>
        <translation>square root</translation>
    </message>
    <message>
        <source>квадратный корень третьей степени</source>
        <translation>square root of the third power</translation>
    </message>
    <message>
        <source>квадратный корень пятой степени</source>
        <translation>square root of the fifth power</translation>
    </message>
    <message>
        <source>специальная кривая</source>
        <translation>special curve</translation>
    </message>
    <message>
        <source>квадратичная</source>
        <translation>square</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>none</translation>
    </message>
    <message>
        <source>код %1</source>
        <translation>code %1</translation>
    </message>
    <message>
        <source>высокий ток</source>
        <translation>high current</translation>
    </message>
    <message>
        <source>низкий ток</source>
        <translation>low current</translation>
    </message>
    <message>
        <source>сохранение последнего значения</source>
        <translation>hold last output value</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>не поддерживается</source>
        <translation>not supported</translation>
    </message>
</context>
<context>
    <name>ValueFormats</name>
    <message>
        <source>ошибка</source>
        <translation>error</translation>
    </message>
    <message>
        <source>«%1» не является числом.</source>
        <translation>&quot;%1&quot; is not a number.</translation>
    </message>
    <message>
        <source>«%1» не является целым числом.</source>
        <translation>&quot;%1&quot; is not an integer.</translation>
    </message>
</context>
<context>
    <name>clProperties</name>
    <message>
        <source>; используется каталог %1.</source>
        <translation>; catalogue %1 is used.</translation>
    </message>
    <message>
        <source>; каталог параметров пуст.</source>
        <translation>; the parameter catalogue is empty.</translation>
    </message>
    <message>
        <source>Каталог %1 не найден; используется каталог %2.</source>
        <translation>Catalogue %1 not found; catalogue %2 is used.</translation>
    </message>
    <message>
        <source>ключа нет или он пуст, поэтому не прочитан ключ %1.</source>
        <translation>the key is missing or empty, so key %1 was not read.</translation>
    </message>
    <message>
        <source>ключа нет или он пуст, поэтому не прочитаны ключи %1–%2.</source>
        <translation>the key is missing or empty, so keys %1–%2 were not read.</translation>
    </message>
    <message>
        <source>меньше шести полей (каждое поле заканчивается «;»), запись пропущена.</source>
        <translation>fewer than six fields (each field ends with &quot;;&quot;), the entry is skipped.</translation>
    </message>
    <message>
        <source>неизвестный тип «%1».</source>
        <translation>unknown type &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>полей не два, список не применен.</source>
        <translation>not two fields, the list is not applied.</translation>
    </message>
    <message>
        <source>меньше двух полей (каждое поле заканчивается «;»), единица пропущена.</source>
        <translation>fewer than two fields (each field ends with &quot;;&quot;), the unit is skipped.</translation>
    </message>
</context>
<context>
    <name>hartcli</name>
    <message>
        <source>Точек в таблице: %1; нужно от 2 до %2.</source>
        <translation>Points in the table: %1; 2 to %2 are needed.</translation>
    </message>
    <message>
        <source>Точка %1: уровень и код должны быть больше, чем у предыдущей.</source>
        <translation>Point %1: level and code must be greater than those of the previous point.</translation>
    </message>
    <message>
        <source>Файл не является таблицей в формате JSON: %1.</source>
        <translation>The file is not a table in JSON format: %1.</translation>
    </message>
    <message>
        <source>Точка %1: нужны числа level и code (целое).</source>
        <translation>Point %1: level and code (an integer) must be numbers.</translation>
    </message>
    <message>
        <source>%1: «%2» — ожидается целое число от %3 до %4.</source>
        <translation>%1: &quot;%2&quot; — an integer from %3 to %4 is expected.</translation>
    </message>
    <message>
        <source>--demo: «%1» — ожидается gauge или gas.</source>
        <translation>--demo: &quot;%1&quot; — gauge or gas is expected.</translation>
    </message>
    <message>
        <source>Параметр %1 не принимает значения.</source>
        <translation>Option %1 takes no value.</translation>
    </message>
    <message>
        <source>Неизвестный параметр %1.</source>
        <translation>Unknown option %1.</translation>
    </message>
    <message>
        <source>Параметру %1 нужно значение.</source>
        <translation>Option %1 needs a value.</translation>
    </message>
    <message>
        <source>Укажите что-то одно: --json или --csv.</source>
        <translation>Give only one of --json and --csv.</translation>
    </message>
    <message>
        <source>Укажите что-то одно: --port или --demo.</source>
        <translation>Give only one of --port and --demo.</translation>
    </message>
    <message>
        <source>Операция прервана.</source>
        <translation>Operation aborted.</translation>
    </message>
    <message>
        <source>Невозможно открыть порт </source>
        <translation>Cannot open port </translation>
    </message>
    <message>
        <source>Пароль не задан: нет терминала для ввода и переменной %1.</source>
        <translation>No password: there is no terminal to type it on and no variable %1.</translation>
    </message>
    <message>
        <source>Пароль: </source>
        <translation>Password: </translation>
    </message>
    <message>
        <source>Ввод пароля прерван.</source>
        <translation>Password entry interrupted.</translation>
    </message>
    <message>
        <source> [д/Н] </source>
        <translation> [y/N] </translation>
    </message>
    <message>
        <source>Укажите уровень: hartcli access forbid|allow|full. Пароль в командной строке не принимается.</source>
        <translation>Give the level: hartcli access forbid|allow|full. The password is not taken from the command line.</translation>
    </message>
    <message>
        <source>Неизвестный уровень доступа «%1»: forbid, allow или full.</source>
        <translation>Unknown access level &quot;%1&quot;: forbid, allow or full.</translation>
    </message>
    <message>
        <source>Пароль должен быть числом.</source>
        <translation>The password must be a number.</translation>
    </message>
    <message>
        <source>Калибровочная таблица есть только у устройства типа %1; у этого устройства тип %2.</source>
        <translation>Only devices of type %1 have a calibration table; this device is of type %2.</translation>
    </message>
    <message>
        <source>Не удалось записать файл %1: %2</source>
        <translation>Cannot write file %1: %2</translation>
    </message>
    <message>
        <source>Таблица (%1 точек) записана в %2.</source>
        <translation>Table (%1 points) written to %2.</translation>
    </message>
    <message>
        <source>   №  Уровень  Код</source>
        <translation>   #  Level  Code</translation>
    </message>
    <message>
        <source>%1: таблица устройства типа %2, а на линии устройство типа %3.</source>
        <translation>%1: the table is for device type %2, but the device on the line is of type %3.</translation>
    </message>
    <message>
        <source>Записать таблицу из %1 точек в устройство?</source>
        <translation>Write the table of %1 points to the device?</translation>
    </message>
    <message>
        <source>-o относится к caltable read.</source>
        <translation>-o belongs to caltable read.</translation>
    </message>
    <message>
        <source>Использование: hartcli caltable read [-o ФАЙЛ] | hartcli caltable write ФАЙЛ.</source>
        <translation>Usage: hartcli caltable read [-o FILE] | hartcli caltable write FILE.</translation>
    </message>
    <message>
        <source>Команда monitor не принимает аргументов; коды задаются --codes.</source>
        <translation>The monitor verb takes no operands; the codes are given with --codes.</translation>
    </message>
    <message>
        <source>--codes: не больше четырех переменных.</source>
        <translation>--codes: four variables at most.</translation>
    </message>
    <message>
        <source>Укажите команду: hartcli command ИМЯ [ЗНАЧЕНИЕ]; список: hartcli command --help.</source>
        <translation>Give the command: hartcli command NAME [VALUE]; list: hartcli command --help.</translation>
    </message>
    <message>
        <source>Неизвестная команда «%1».</source>
        <translation>Unknown command &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Команде %1 нужно значений: %2.</source>
        <translation>Command %1 needs this many values: %2.</translation>
    </message>
    <message>
        <source>«%1» не является числом.</source>
        <translation>&quot;%1&quot; is not a number.</translation>
    </message>
    <message>
        <source>Установка нуля недоступна для устройства типа 10.</source>
        <translation>Setting the zero is not available for device type 10.</translation>
    </message>
    <message>
        <source>Выполнить %1?</source>
        <translation>Run %1?</translation>
    </message>
    <message>
        <source>Значение «%1» для %2 (%3) </source>
        <translation>The value &quot;%1&quot; for %2 (%3) </translation>
    </message>
    <message>
        <source>не является числом.</source>
        <translation>is not a number.</translation>
    </message>
    <message>
        <source>не является целым числом.</source>
        <translation>is not an integer.</translation>
    </message>
    <message>
        <source>не из списка: </source>
        <translation>is not in the list: </translation>
    </message>
    <message>
        <source>не является четырьмя байтами в шестнадцатеричном виде.</source>
        <translation>is not four bytes in hexadecimal.</translation>
    </message>
    <message>
        <source>Параметр %1 (%2) не записывается.</source>
        <translation>Parameter %1 (%2) cannot be written.</translation>
    </message>
    <message>
        <source>Укажите значения: hartcli write КОД=ТЕКСТ...</source>
        <translation>Give the values: hartcli write CODE=TEXT…</translation>
    </message>
    <message>
        <source>«%1»: ожидается КОД=ТЕКСТ.</source>
        <translation>&quot;%1&quot;: CODE=TEXT is expected.</translation>
    </message>
    <message>
        <source>Параметр %1 (%2) только для чтения.</source>
        <translation>Parameter %1 (%2) is read-only.</translation>
    </message>
    <message>
        <source>Будут записаны:</source>
        <translation>To be written:</translation>
    </message>
    <message>
        <source>Записать параметры в устройство?</source>
        <translation>Write the parameters to the device?</translation>
    </message>
    <message>
        <source>Не записано: %1=%2</source>
        <translation>Not written: %1=%2</translation>
    </message>
    <message>
        <source>Команда ports не принимает аргументов.</source>
        <translation>The ports verb takes no operands.</translation>
    </message>
    <message>
        <source>Последовательные порты не найдены.</source>
        <translation>No serial ports found.</translation>
    </message>
    <message>
        <source>Команде doctor нужен один порт.</source>
        <translation>The doctor verb takes one port.</translation>
    </message>
    <message>
        <source>Укажите порт: hartcli doctor /dev/ttyUSB0.</source>
        <translation>Give the port: hartcli doctor /dev/ttyUSB0.</translation>
    </message>
    <message>
        <source>Команда scan не принимает аргументов.</source>
        <translation>The scan verb takes no operands.</translation>
    </message>
    <message>
        <source>Команда scan опрашивает диапазон: --from и --to вместо --address.</source>
        <translation>The scan verb polls a range: --from and --to instead of --address.</translation>
    </message>
    <message>
        <source>--from %1 больше, чем --to %2.</source>
        <translation>--from %1 is greater than --to %2.</translation>
    </message>
    <message>
        <source>Опрос адресов %1..%2 займет не более %3 с.</source>
        <translation>Polling addresses %1..%2 takes at most %3 s.</translation>
    </message>
    <message>
        <source>Опрос адреса %1 (%2..%3), найдено: %4</source>
        <translation>Polling address %1 (%2..%3), found: %4</translation>
    </message>
    <message>
        <source>Адрес  Полный адрес  Производитель  Тип  Протокол  Команды  Программа  Модули  Тэг</source>
        <translation>Addr.  Long address  Manufacturer   Type Protocol Commands Software  Hardw.  Tag</translation>
    </message>
    <message>
        <source>%1  код ошибки %2</source>
        <translation>%1  error code %2</translation>
    </message>
    <message>
        <source>Команда identify не принимает аргументов.</source>
        <translation>The identify verb takes no operands.</translation>
    </message>
    <message>
        <source>Каталог</source>
        <translation>Catalogue</translation>
    </message>
    <message>
        <source>последовательные порты системы</source>
        <translation>the serial ports of the system</translation>
    </message>
    <message>
        <source>Перечисляет порты, как их показывает окно выбора порта: сначала /dev/serial/by-id.
</source>
        <translation>Lists the ports as the port dialog shows them: /dev/serial/by-id first.
</translation>
    </message>
    <message>
        <source>[ПОРТ]</source>
        <translation>[PORT]</translation>
    </message>
    <message>
        <source>проверка порта: существует, доступен, не занят</source>
        <translation>port check: exists, accessible, not busy</translation>
    </message>
    <message>
        <source>Проверяет порт (по умолчанию --port или порт из файла настроек) и объясняет,
почему он не годится. Код 4, если порт непригоден.
</source>
        <translation>Checks the port (by default --port or the port of the settings file) and explains
why it does not work. Exit code 4 when the port is unusable.
</translation>
    </message>
    <message>
        <source>все устройства на линии (многоточечный режим)</source>
        <translation>every device on the line (multidrop)</translation>
    </message>
    <message>
        <source>поиск устройства, как в окне программы</source>
        <translation>find the device as the program&apos;s window does</translation>
    </message>
    <message>
        <source>Находит устройство (адреса 0..15 или --address), читает его сведения и параметры
и выводит четырнадцать строк сведений и выбранный каталог.
</source>
        <translation>Finds the device (addresses 0..15 or --address), reads its identity and parameters
and prints the fourteen summary rows and the catalogue chosen.
</translation>
    </message>
    <message>
        <source>[КОД...]</source>
        <translation>[CODE…]</translation>
    </message>
    <message>
        <source>чтение параметров (команда 33)</source>
        <translation>parameter read (command 33)</translation>
    </message>
    <message>
        <source>Читает параметры каталога устройства (или только указанные коды: 140 или 0x8c)
и выводит код, название, значение, единицу и необработанное значение.
</source>
        <translation>Reads the parameters of the device&apos;s catalogue (or only the codes given: 140 or 0x8c)
and prints code, name, value, unit and the raw value.
</translation>
    </message>
    <message>
        <source>запись параметров (команды 79 и 71)</source>
        <translation>parameter write (commands 79 and 71)</translation>
    </message>
    <message>
        <source>непрерывное чтение переменных</source>
        <translation>continuous read of the variables</translation>
    </message>
    <message>
        <source>ИМЯ [ЗНАЧЕНИЕ...]</source>
        <translation>NAME [VALUE…]</translation>
    </message>
    <message>
        <source>команды страницы калибровки</source>
        <translation>commands of the calibration page</translation>
    </message>
    <message>
        <source>Имена: set-lower-point УРОВЕНЬ, set-upper-point УРОВЕНЬ, zero, reset-trim, fixed-current МА,
leave-fixed-current, trim-4ma МА, trim-20ma МА, set-range НИЖНИЙ ВЕРХНИЙ,
range-lower-from-pv, range-upper-from-pv, reset-config-flag, restart.
Команда подтверждается на терминале или --yes.
</source>
        <translation>Names: set-lower-point LEVEL, set-upper-point LEVEL, zero, reset-trim, fixed-current MA,
leave-fixed-current, trim-4ma MA, trim-20ma MA, set-range LOWER UPPER,
range-lower-from-pv, range-upper-from-pv, reset-config-flag, restart.
Asks for confirmation on a terminal unless --yes is given.
</translation>
    </message>
    <message>
        <source>уровень доступа (команда 182)</source>
        <translation>access level (command 182)</translation>
    </message>
    <message>
        <source>forbid: запретить изменение метрологических параметров (230), allow: разрешить (231),
full: полный доступ (232). Пароль вводится без отображения или берется из переменной
окружения HARTCLI_PASSWORD; в командной строке пароль не принимается.
</source>
        <translation>forbid: forbid changes of the metrological parameters (230), allow: allow them (231),
full: full access (232). The password is typed without echo or taken from the environment
variable HARTCLI_PASSWORD; the command line never takes a password.
</translation>
    </message>
    <message>
        <source>калибровочная таблица уровнемера (183, 184)</source>
        <translation>calibration table of the level gauge (183, 184)</translation>
    </message>
    <message>
        <source>hartcli: операции hartconf из командной строки.

Использование: hartcli КОМАНДА [ПАРАМЕТРЫ]

Команды:
</source>
        <translation>hartcli: the operations of hartconf on the command line.

Usage: hartcli VERB [OPTIONS]

Verbs:
</translation>
    </message>
    <message>
        <source>  --version        версия программы

</source>
        <translation>  --version        program version

</translation>
    </message>
    <message>
        <source>Справка по команде: hartcli КОМАНДА --help.
</source>
        <translation>Help on a verb: hartcli VERB --help.
</translation>
    </message>
    <message>
        <source>Использование: hartcli %1 %2

%3
%4
%5</source>
        <translation>Usage: hartcli %1 %2

%3
%4
%5</translation>
    </message>
    <message>
        <source>Поиск устройства: адрес %1</source>
        <translation>Searching for the device: address %1</translation>
    </message>
    <message>
        <source>Неизвестный код параметра %1: его нет в каталоге %2.</source>
        <translation>Unknown parameter code %1: catalogue %2 has no such code.</translation>
    </message>
    <message>
        <source>Нет подтверждения: запустите с --yes.</source>
        <translation>No confirmation: run with --yes.</translation>
    </message>
    <message>
        <source>Отменено.</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>Код параметра</source>
        <translation>Parameter code</translation>
    </message>
    <message>
        <source>Параметр %1 не относится к команде %2.</source>
        <translation>Option %1 does not belong to verb %2.</translation>
    </message>
    <message>
        <source>Укажите команду.</source>
        <translation>No verb given.</translation>
    </message>
    <message>
        <source>Демо-режим: имитатор не запущен: </source>
        <translation>Demo mode: the simulator did not start: </translation>
    </message>
    <message>
        <source>Демо: имитатор %1 на %2; пароль %3</source>
        <translation>Demo: simulated %1 on %2; password %3</translation>
    </message>
    <message>
        <source>газоанализатора</source>
        <translation>gas detector</translation>
    </message>
    <message>
        <source>уровнемера</source>
        <translation>level gauge</translation>
    </message>
    <message>
        <source>Справка: hartcli --help.</source>
        <translation>Help: hartcli --help.</translation>
    </message>
    <message>
        <source>нет программы %1; сохраните отчет в .html или постройте PDF в окне hartconf (Устройство → Отчет…)</source>
        <translation>the program %1 is missing; save the report as .html or make the PDF in the hartconf window (Device → Report…)</translation>
    </message>
    <message>
        <source>%1 завершилась с ошибкой</source>
        <translation>%1 ended with an error</translation>
    </message>
    <message>
        <source>Использование: hartcli report --as-found A.json [--as-left B.json] -o ОТЧЕТ.pdf|.html.</source>
        <translation>Usage: hartcli report --as-found A.json [--as-left B.json] -o REPORT.pdf|.html.</translation>
    </message>
    <message>
        <source>-o: имя отчета оканчивается на .pdf или .html.</source>
        <translation>-o: the report&apos;s name ends in .pdf or .html.</translation>
    </message>
    <message>
        <source>Отчет не записан в файл %1: %2</source>
        <translation>Report not written to the file %1: %2</translation>
    </message>
    <message>
        <source>Отчет записан в файл %1.</source>
        <translation>Report written to the file %1.</translation>
    </message>
    <message>
        <source>Файл снят с устройства другого типа; --force сравнивает его всё равно.</source>
        <translation>The file was taken from another kind of device; --force uses it anyway.</translation>
    </message>
    <message>
        <source>Калибровочная таблица не считана; файл будет сохранен без нее.</source>
        <translation>The calibration table was not read; the file is saved without it.</translation>
    </message>
    <message>
        <source>Конфигурация сохранена в файл %1.</source>
        <translation>Configuration saved to the file %1.</translation>
    </message>
    <message>
        <source>Значения устройства совпадают с файлом %1.</source>
        <translation>The device&apos;s values match the file %1.</translation>
    </message>
    <message>
        <source>Код   %1  %2  %3</source>
        <translation>Code  %1  %2  %3</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Parameter</translation>
    </message>
    <message>
        <source>В устройстве</source>
        <translation>In the device</translation>
    </message>
    <message>
        <source>В файле</source>
        <translation>In the file</translation>
    </message>
    <message>
        <source>Настраиваемые параметры устройства совпадают с файлом %1.</source>
        <translation>The device&apos;s configurable parameters match the file %1.</translation>
    </message>
    <message>
        <source>Записать в устройство параметры из файла (%1)?</source>
        <translation>Write the parameters from the file to the device (%1)?</translation>
    </message>
    <message>
        <source>Не записан: %1 = %2</source>
        <translation>Not written: %1 = %2</translation>
    </message>
    <message>
        <source>Использование: hartcli snapshot save|diff|restore ФАЙЛ.</source>
        <translation>Usage: hartcli snapshot save|diff|restore FILE.</translation>
    </message>
    <message>
        <source>конфигурация устройства в файле</source>
        <translation>the device&apos;s configuration in a file</translation>
    </message>
    <message>
        <source>отчет о работах: как найдено и как оставлено</source>
        <translation>service report: as found and as left</translation>
    </message>
    <message>
        <source>Не удалось записать стандартный вывод: %1</source>
        <translation>Cannot write to standard output: %1</translation>
    </message>
    <message>
        <source>Цикл чтения страницы калибровки: строка на каждое чтение с отметкой времени ISO 8601.
--burst включает пакетный режим; Ctrl+C завершает цикл, как кнопка «Остановить»
(пакетный режим при этом выключается командой 109) с кодом 0.
</source>
        <translation>The read loop of the calibration page: one line per read with an ISO 8601 time stamp.
--burst switches burst mode on; Ctrl+C ends the loop as the &quot;Stop&quot; button does
(burst mode is then switched off with command 109), with exit code 0.
</translation>
    </message>
    <message>
        <source>Неизвестная команда «%1».</source>
        <comment>verb</comment>
        <translation>Unknown verb &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>неисправность устройства</source>
        <translation>device malfunction</translation>
    </message>
    <message>
        <source>конфигурация изменена</source>
        <translation>configuration changed</translation>
    </message>
    <message>
        <source>холодный старт</source>
        <translation>cold start</translation>
    </message>
    <message>
        <source>есть дополнительное состояние</source>
        <translation>more status available</translation>
    </message>
    <message>
        <source>фиксированный ток в петле</source>
        <translation>loop current fixed</translation>
    </message>
    <message>
        <source>насыщение токовой петли</source>
        <translation>loop current saturated</translation>
    </message>
    <message>
        <source>непервичная переменная вне пределов</source>
        <translation>non-primary variable out of limits</translation>
    </message>
    <message>
        <source>первичная переменная вне пределов</source>
        <translation>primary variable out of limits</translation>
    </message>
    <message>
        <source>Состояние устройства: 0x%1 — %2.</source>
        <translation>Device status: 0x%1 — %2.</translation>
    </message>
    <message>
        <source>Коды завершения: 0 успех, 1 устройство отказало, 2 ошибка в командной строке,
3 устройство не отвечает, 4 ошибка порта, 5 ошибка файла, 6 состояние устройства
(с --fail-on-status), 130 прервано (Ctrl+C).
</source>
        <translation>Exit codes: 0 success, 1 the device refused, 2 command line error,
3 the device does not answer, 4 port error, 5 file error, 6 device status
(with --fail-on-status), 130 interrupted (Ctrl+C).
</translation>
    </message>
    <message>
        <source>Команда %1 только для приборов семейства; у этого устройства другой производитель (%2) или тип (%3).</source>
        <translation>The %1 command is for the family&apos;s devices only; this device has another manufacturer (%2) or type (%3).</translation>
    </message>
    <message>
        <source>Файл трассировки %1 не создан: %2.</source>
        <translation>Trace file %1 not created: %2.</translation>
    </message>
    <message>
        <source>Отчет о двух разных приборах строится только с --force.</source>
        <translation>A report of two different devices is made only with --force.</translation>
    </message>
    <message>
        <source>--tolerance: «%1» — ожидается число не меньше 0.</source>
        <translation>--tolerance: &quot;%1&quot; — expected a number not less than 0.</translation>
    </message>
    <message>
        <source>Калибровочная таблица не считана.</source>
        <translation>The calibration table was not read.</translation>
    </message>
    <message>
        <source>Файл %1 уже существует; --force заменяет его.</source>
        <translation>The file %1 already exists; --force replaces it.</translation>
    </message>
    <message>
        <source>Конфигурация сохранена в файл %1 без калибровочной таблицы.</source>
        <translation>Configuration saved to the file %1 without the calibration table.</translation>
    </message>
    <message>
        <source>Точка таблицы %1</source>
        <translation>Table point %1</translation>
    </message>
    <message>
        <source>Для сведения (не сравнивается):</source>
        <translation>For information (not compared):</translation>
    </message>
    <message>
        <source>%1  %2: %3 → %4</source>
        <translation>%1  %2: %3 → %4</translation>
    </message>
    <message>
        <source>Калибровочная таблица: отличающихся точек %1; будет записана таблица из файла (%2 точек).</source>
        <translation>Calibration table: %1 points differ; the table of the file will be written (%2 points).</translation>
    </message>
    <message>
        <source>%1 не совпадает с файлом: в устройстве %2, в файле %3.</source>
        <translation>%1 does not match the file: %2 in the device, %3 in the file.</translation>
    </message>
    <message>
        <source>Восстановление не удалось: устройство хранит не то, что записано.</source>
        <translation>Restore failed: the device does not hold what was written.</translation>
    </message>
    <message>
        <source>Значения устройства считаны после записи и совпадают с файлом %1.</source>
        <translation>The device&apos;s values were read back after the write and match the file %1.</translation>
    </message>
    <message>
        <source>--tolerance относится только к snapshot diff.</source>
        <translation>--tolerance belongs to snapshot diff only.</translation>
    </message>
    <message>
        <source>--as-found A.json [--as-left B.json] -o ОТЧЕТ.pdf|.html [--note ТЕКСТ] [--force]</source>
        <translation>--as-found A.json [--as-left B.json] -o REPORT.pdf|.html [--note TEXT] [--force]</translation>
    </message>
    <message>
        <source>Строит отчет из файлов конфигурации: сведения об устройстве, параметры до и после
работ с отметкой изменений, калибровочная таблица с графиком, дата, оператор (--note)
и место для подписи. Формат по расширению -o: .html или .pdf (через hartreport).
Снимки разных приборов (другой полный адрес) отклоняются без --force (код 2).
</source>
        <translation>Builds the report from configuration files: the device, the parameters before and after
the work with the changes marked, the calibration table with its curve, date, operator
(--note) and a place to sign. The format follows the name given to -o: .html or .pdf
(through hartreport). Snapshots of different devices (another long address) are refused
without --force (status 2).
</translation>
    </message>
    <message>
        <source>В файле нет калибровочной таблицы; таблица устройства не записывается.</source>
        <translation>The file has no calibration table; the device&apos;s table is not written.</translation>
    </message>
    <message>
        <source>%1: «%2» — ожидается %3 шестнадцатеричных цифр.</source>
        <translation>%1: &quot;%2&quot; — %3 hexadecimal digits expected.</translation>
    </message>
    <message>
        <source>Укажите устройство одним способом: --address, --tag, --long-address или --serial.</source>
        <translation>Name the device one way: --address, --tag, --long-address or --serial.</translation>
    </message>
    <message>
        <source>Стандартный ввод (-) читается только один раз.</source>
        <translation>Standard input (-) can be read only once.</translation>
    </message>
    <message>
        <source>отброшено: %1</source>
        <translation>dropped: %1</translation>
    </message>
    <message>
        <source>попытка %1</source>
        <translation>attempt %1</translation>
    </message>
    <message>
        <source>Проверка без записи (--dry-run): была бы записана таблица из %1 точек.</source>
        <translation>Dry run (--dry-run): a table of %1 points would be written.</translation>
    </message>
    <message>
        <source>--dry-run относится к caltable write.</source>
        <translation>--dry-run belongs to caltable write.</translation>
    </message>
    <message>
        <source>Проверка без записи (--dry-run); были бы записаны:</source>
        <translation>Dry run (--dry-run); these would be written:</translation>
    </message>
    <message>
        <source>%1  %2  сведения неполны: %3</source>
        <translation>%1  %2  identity incomplete: %3</translation>
    </message>
    <message>
        <source>Конфигурация выведена на стандартный вывод без калибровочной таблицы.</source>
        <translation>Configuration written to standard output without the calibration table.</translation>
    </message>
    <message>
        <source>Конфигурация выведена на стандартный вывод.</source>
        <translation>Configuration written to standard output.</translation>
    </message>
    <message>
        <source>Проверка без записи (--dry-run): в устройство ничего не записано.</source>
        <translation>Dry run (--dry-run): nothing was written to the device.</translation>
    </message>
    <message>
        <source>--dry-run относится к snapshot restore.</source>
        <translation>--dry-run belongs to snapshot restore.</translation>
    </message>
    <message>
        <source>КОД=ТЕКСТ... [--dry-run]</source>
        <translation>CODE=TEXT… [--dry-run]</translation>
    </message>
    <message>
        <source>Записывает значения так же, как страница параметров. Текст разбирается по правилам
окна (десятичный разделитель системы, элементы списка по тексту); текст, который
не преобразуется, отклоняется до обмена. Запись подтверждается на терминале или --yes.
--dry-run выводит план записи и ничего не записывает.
</source>
        <translation>Writes values as the parameter page does. The text is parsed by the window&apos;s rules
(the system&apos;s decimal separator, list entries by their text); a text that does not
convert is refused before the exchange. Asks for confirmation on a terminal unless --yes is given.
--dry-run prints the plan of the write and writes nothing.
</translation>
    </message>
    <message>
        <source>read [-o ФАЙЛ [--force]] | write ФАЙЛ [--dry-run]</source>
        <translation>read [-o FILE [--force]] | write FILE [--dry-run]</translation>
    </message>
    <message>
        <source>read выводит таблицу или пишет ее в ФАЙЛ (.json: JSON с типом устройства, иначе CSV
с заголовком level,code и десятичной точкой). write записывает таблицу из файла;
таблица другого типа устройства отклоняется. Запись подтверждается или --yes;
--dry-run выводит таблицу, которая была бы записана, и ничего не записывает.
</source>
        <translation>read prints the table or writes it to FILE (.json: JSON with the device type, otherwise CSV
with the header level,code and a decimal point). write writes the table of a file;
a table of another device type is refused. Asks for confirmation unless --yes is given;
--dry-run prints the table that would be written and writes nothing.
</translation>
    </message>
    <message>
        <source>save|diff|restore ФАЙЛ [--note ТЕКСТ] [--force] [--tolerance ЧИСЛО] [--dry-run]</source>
        <translation>save|diff|restore FILE [--note TEXT] [--force] [--tolerance NUMBER] [--dry-run]</translation>
    </message>
    <message>
        <source>save читает все параметры и таблицу уровнемера и пишет файл JSON (существующий файл
заменяется только с --force; без таблицы код ошибки); --note: оператор или примечание.
diff сравнивает основные параметры по двоичному значению и единице и таблицу по точкам
(--tolerance: допустимое отличие, по умолчанию точное совпадение), код 1, если отличие
есть; состояние и идентификация выводятся для сведения. restore записывает сначала
единицы и режимы, затем значения и таблицу, считывает их обратно и сверяет; запись
подтверждается или --yes; --dry-run выводит план и ничего не записывает. Файл
устройства другого типа или версии отклоняется без --force (код 2).
</source>
        <translation>save reads every parameter and the level gauge&apos;s table and writes a JSON file (an existing
file is replaced only with --force; without the table the status is an error); --note: operator
or note. diff compares the main parameters by their binary value and unit and the table point
by point (--tolerance: the difference allowed, exact by default), status 1 when something
differs; state and identity are shown for information. restore writes the units and modes
first, then the values and the table, reads them back and checks them; asks for confirmation
unless --yes is given; --dry-run prints the plan and writes nothing. A file of another device
type or revision is refused without --force (status 2).
</translation>
    </message>
    <message>
        <source>с полным адресом %1</source>
        <translation>with the long address %1</translation>
    </message>
    <message>
        <source>с заводским номером %1</source>
        <translation>with the serial number %1</translation>
    </message>
    <message>
        <source>с тэгом «%1»</source>
        <translation>with the tag &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Устройство %1 не найдено на адресах 0..%2.</source>
        <translation>No device %1 found at addresses 0..%2.</translation>
    </message>
    <message>
        <source>Тэг «%1» у нескольких устройств (%2); укажите --long-address.</source>
        <translation>The tag &quot;%1&quot; belongs to several devices (%2); give --long-address.</translation>
    </message>
    <message>
        <source>Неверный адрес HART-IP: %1.</source>
        <translation>Invalid HART-IP address: %1.</translation>
    </message>
    <message>
        <source>С --sub-devices опрашивается система ввода-вывода по адресу 0: без --from, --to и --address.</source>
        <translation>With --sub-devices the I/O system at address 0 is polled: no --from, --to or --address.</translation>
    </message>
    <message>
        <source>Номер  Карта  Канал  Полный адрес  Производитель  Тип   Протокол  Длинный тэг</source>
        <translation>Index   Card  Channel  Long address  Manufacturer  Type  Protocol  Long tag</translation>
    </message>
    <message>
        <source>Общие параметры:
  --port ПУТЬ      последовательный порт (по умолчанию порт из файла настроек)
                   или сервер HART-IP: hart-ip://УЗЕЛ[:ПОРТ] (UDP), hart-ip+tcp://УЗЕЛ[:ПОРТ]
  --sub-device N   устройство N за системой ввода-вывода (команда 77)
  --demo[=gas]     встроенный имитатор уровнемера (gas: газоанализатора) вместо модема
  --address N      короткий адрес устройства 0..63, без поиска
  --tag ТЭГ, --long-address HEX, --serial HEX
                   устройство по тэгу, полному адресу (10 цифр) или заводскому номеру
                   (6 цифр): опрос адресов 0..15, затем обмен по полному адресу
  --json, --csv    вывод для программ: английские ключи, десятичная точка
  --json-pretty    то же в JSON с отступами, для чтения
  --timeout МС     ожидание ответа (по умолчанию 2000)
  --retries N      число попыток запроса (по умолчанию 4)
  -q               на stderr только ошибки
  --trace ФАЙЛ     записать обмен в файл pcapng (Wireshark)
  --lang ru|en     язык сообщений (по умолчанию по локали)
  -v               все сообщения обмена и каждая посылка (время, TX/RX, байты) на stderr
  --yes            не спрашивать подтверждения
  --fail-on-status завершить с кодом 6, если устройство сообщает о неисправности,
                   фиксированном токе в петле или изменении конфигурации
  --help           эта справка
Состояние устройства из последнего ответа выводится в каждой команде: в тексте
строкой на stderr (если оно не нулевое), в --json объектом device_status
(status_byte, status_bits, response_code), в --csv столбцами с теми же именами.
«-» вместо имени файла означает стандартный ввод (для читаемого файла) или стандартный вывод.
</source>
        <translation>Common options:
  --port PATH      serial port (by default the port of the settings file)
                   or HART-IP server: hart-ip://HOST[:PORT] (UDP), hart-ip+tcp://HOST[:PORT]
  --sub-device N   device N behind an I/O system (command 77)
  --demo[=gas]     built-in simulated level gauge (gas: gas detector) instead of a modem
  --address N      polling address of the device 0..63, no search
  --tag TAG, --long-address HEX, --serial HEX
                   the device by its tag, long address (10 digits) or serial number
                   (6 digits): addresses 0..15 polled, then the exchange by long address
  --json, --csv    output for programs: English keys, a decimal point
  --json-pretty    the same JSON indented, for reading
  --timeout MS     reply wait (2000 by default)
  --retries N      attempts of a request (4 by default)
  -q               only errors on stderr
  --trace FILE     record the exchange to a pcapng file (Wireshark)
  --lang ru|en     language of the messages (by default from the locale)
  -v               every message of the exchange and every frame (time, TX/RX, bytes) on stderr
  --yes            do not ask for confirmation
  --fail-on-status end with status 6 when the device reports a malfunction,
                   a fixed loop current or a changed configuration
  --help           this help
Every verb gives the device status of the last reply: in text as a line on stderr
(when it is not zero), in --json as the object device_status (status_byte,
status_bits, response_code), in --csv as columns of the same names.
&quot;-&quot; in place of a file name means standard input (for a file read) or standard output.
</translation>
    </message>
    <message>
        <source>Файл %1 не создан: %2.</source>
        <translation>The file %1 was not created: %2.</translation>
    </message>
    <message>
        <source>стандартный вывод занят результатами</source>
        <translation>standard output carries the results</translation>
    </message>
    <message>
        <source>универсальные параметры любого устройства HART</source>
        <translation>universal parameters of any HART device</translation>
    </message>
    <message>
        <source>Читает универсальными командами (0, 7, 12, 13, 20, 1, 2, 3, 9, 14, 15, 16, 48) сведения,
переменные PV, SV, TV, QV с единицами, ток и процент диапазона, пределы датчика,
диапазон, демпфирование и дополнительное состояние. Годится для любого производителя.
</source>
        <translation>Reads with universal commands (0, 7, 12, 13, 20, 1, 2, 3, 9, 14, 15, 16, 48) the identity,
the variables PV, SV, TV, QV with their units, the current and percent of range, the sensor
limits, the range, damping and the additional status. Serves any manufacturer&apos;s device.
</translation>
    </message>
    <message>
        <source>изменение универсальных параметров</source>
        <translation>change of universal parameters</translation>
    </message>
    <message>
        <source>МА|end</source>
        <translation>MA|end</translation>
    </message>
    <message>
        <source>проверка петли фиксированным током (команда 40)</source>
        <translation>loop test with a fixed current (command 40)</translation>
    </message>
    <message>
        <source>Фиксирует ток в петле (подтверждение или --yes) и ждет Enter, конца ввода или Ctrl+C,
затем возвращает измеряемый ток (40 с нулем). end только возвращает измеряемый ток.
</source>
        <translation>Fixes the loop current (confirmed, or --yes) and waits for Enter, the end of input or Ctrl+C,
then returns to the measured current (40 with zero). end only returns to the measured current.
</translation>
    </message>
    <message>
        <source>Команда universal не принимает аргументов.</source>
        <translation>The universal verb takes no arguments.</translation>
    </message>
    <message>
        <source>Укажите изменения: hartcli set КЛЮЧ=ЗНАЧЕНИЕ... (ключи: %1).</source>
        <translation>Give the changes: hartcli set KEY=VALUE... (keys: %1).</translation>
    </message>
    <message>
        <source>«%1» не КЛЮЧ=ЗНАЧЕНИЕ.</source>
        <translation>&quot;%1&quot; is not KEY=VALUE.</translation>
    </message>
    <message>
        <source>Неизвестный ключ «%1».</source>
        <translation>Unknown key &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Записать в устройство?
%1
[д/н] </source>
        <translation>Write to the device?
%1
[y/n] </translation>
    </message>
    <message>
        <source>Укажите ток: hartcli loop-test МА (или end, чтобы вернуть измеряемый ток).</source>
        <translation>Give the current: hartcli loop-test MA (or end to return to the measured current).</translation>
    </message>
    <message>
        <source>Зафиксировать ток в петле на %1 мА? Регулирование по петле будет нарушено. [д/н] </source>
        <translation>Fix the loop current at %1 mA? Control through the loop will be disturbed. [y/n] </translation>
    </message>
    <message>
        <source>Ток в петле фиксирован. Enter (или Ctrl+C) — окончание проверки.</source>
        <translation>Loop current fixed. Enter (or Ctrl+C) ends the test.</translation>
    </message>
    <message>
        <source>Проверка окончена: ток в петле снова измеряемый.</source>
        <translation>Test ended: the loop current is measured again.</translation>
    </message>
    <message>
        <source>Опрашивает короткие адреса командой 0 и перечисляет каждое ответившее устройство:
адрес, полный адрес, производитель, тип, версии и тэг (команды 12 и 13).
С --sub-devices перечисляет устройства за системой ввода-вывода по адресу 0
(команды 74 и 84); с одним из них работает --sub-device НОМЕР.
</source>
        <translation>Polls the polling addresses with command 0 and lists every device that answers:
address, long address, manufacturer, type, revisions and tag (commands 12 and 13).
With --sub-devices lists the devices behind the I/O system at address 0
(commands 74 and 84); --sub-device NUMBER works with one of them.
</translation>
    </message>
    <message>
        <source>КЛЮЧ=ЗНАЧЕНИЕ... [--dry-run]</source>
        <translation>KEY=VALUE... [--dry-run]</translation>
    </message>
    <message>
        <source>Ключи: tag, descriptor, message, date (ДД.ММ.ГГГГ), long-tag, poll-address (0..63),
loop-current-mode (on|off), damping (с), range (НИЖНИЙ:ВЕРХНИЙ), pv-unit (код или
обозначение), trim-4ma и trim-20ma (измеренный ток, мА). Только универсальные команды
(18, 17, 22, 6, 34, 35, 44, 45, 46). Запись подтверждается на терминале или --yes.
--dry-run выводит изменения и ничего не записывает.
</source>
        <translation>Keys: tag, descriptor, message, date (DD.MM.YYYY), long-tag, poll-address (0..63),
loop-current-mode (on|off), damping (s), range (LOWER:UPPER), pv-unit (code or
symbol), trim-4ma and trim-20ma (measured current, mA). Universal commands only
(18, 17, 22, 6, 34, 35, 44, 45, 46). The write is confirmed at the terminal or by --yes.
--dry-run prints the changes and writes nothing.
</translation>
    </message>
</context>
<context>
    <name>hartreport</name>
    <message>
        <source>Использование: hartreport [--lang ru|en] СТРАНИЦА.html ОТЧЕТ.pdf
Печатает страницу отчета в PDF для «hartcli report -o ОТЧЕТ.pdf».</source>
        <translation>Usage: hartreport [--lang ru|en] PAGE.html REPORT.pdf
Prints a report page to PDF for &quot;hartcli report -o REPORT.pdf&quot;.</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Укажите порт: --check-port /dev/ttyUSB0</source>
        <translation>Name the port: --check-port /dev/ttyUSB0</translation>
    </message>
    <message>
        <source>Ключ --trace: укажите имя файла.</source>
        <translation>Option --trace: name a file.</translation>
    </message>
    <message>
        <source>hartconf: настройка уровнемеров и газоанализаторов HART через HART-модем.

Использование: hartconf [-qk] [--demo[=gauge|gas]] [--lang ru|en] [--trace ФАЙЛ]
               hartconf --check-port ПОРТ [--lang ru|en]
               hartconf --help | --version

Параметры:
  -qk                сервисный ключ, только первым аргументом: полный доступ
                     и страница калибровочной таблицы
  --demo[=gauge|gas] встроенный имитатор уровнемера (gas: газоанализатора) вместо модема;
                     файл настроек не изменяется
  --lang ru|en       язык интерфейса (по умолчанию по локали)
  --trace ФАЙЛ       записать обмен в файл pcapng (Wireshark) при закрытии окна
  --check-port ПОРТ  проверить порт и завершиться, без окна
  -h, --help         эта справка
  --version          версия программы

Коды завершения: 0 успех, 1 ошибка при запуске окна или порт непригоден (--check-port),
2 ошибка в командной строке.
</source>
        <translation>hartconf: configure HART level gauges and gas detectors through a HART modem.

Usage: hartconf [-qk] [--demo[=gauge|gas]] [--lang ru|en] [--trace FILE]
       hartconf --check-port PORT [--lang ru|en]
       hartconf --help | --version

Options:
  -qk                the service switch, as the first argument only: full access
                     and the calibration-table page
  --demo[=gauge|gas] the built-in simulated level gauge (gas: gas detector) instead of a modem;
                     the settings file is left alone
  --lang ru|en       interface language (default: from the locale)
  --trace FILE       write the exchange to a pcapng file (Wireshark) when the window closes
  --check-port PORT  check the port and exit, without a window
  -h, --help         this help
  --version          the program&apos;s version

Exit status: 0 success, 1 the window could not start or the port is unusable (--check-port),
2 usage error.
</translation>
    </message>
</context>
</TS>
