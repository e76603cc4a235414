#pragma once
// Qt's own texts (standard buttons "Да", "Нет", "Отмена", the file dialog) in Russian.
class QCoreApplication;

// Loads Debian's qtbase_ru translation into `app`; false when it is not installed, and the
// standard texts then stay English.
bool InstallQtRussian(QCoreApplication& app);
