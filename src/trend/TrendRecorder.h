#pragma once
// "Записывать в файл…": every read of the readout as CSV lines, each flushed as it is written so
// that a crash loses at most the line being written.
#include "trend/TrendModel.h"

#include <QFile>
#include <QString>

class TrendRecorder {
public:
    // Starts a new file with the header line; false with ErrorText() when it cannot be written.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return file_.isOpen(); }
    QString Path() const { return file_.fileName(); }
    QString ErrorText() const { return error_; }

    // One line per reading; false (and the file closed) when a write fails.
    bool Write(const QDateTime& when, const QVector<TrendReading>& readings);

private:
    bool WriteLine(const QString& line);

    QFile file_;
    QString error_;
};
