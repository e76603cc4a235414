#pragma once
// "Экспорт таблицы…" and "Импорт таблицы…" on the calibration-table page: the grid to and from a
// CSV file. An import fills the grid only; the device gets it through "Записать таблицу".
#include <QObject>

class CalTablePage;
class QPushButton;

class CalTableFiles : public QObject {
    Q_OBJECT
public:
    explicit CalTableFiles(CalTablePage* page);

    void ExportExecute();
    void ImportExecute();

    QPushButton* ExportButton() const { return export_; }
    QPushButton* ImportButton() const { return import_; }

private:
    void Log(int kind, const QString& text) const;

    CalTablePage* page_;
    QPushButton* export_;
    QPushButton* import_;
};
