#pragma once
// "Записывать в файл…": every read of the readout as CSV lines, each written through to the file as
// it comes, so that a crash loses at most the line being written. An old file at the path comes
// back if the recording fails; it is dropped only when the recording ends well.
#include "platform/CheckedSave.h"
#include "trend/TrendModel.h"

#include <QString>
#include <memory>

class TrendRecorder {
public:
    ~TrendRecorder();   // ends an open recording as Close does
    // Starts a new file with the header line; false with ErrorText() when it cannot be written.
    bool Open(const QString& path);
    // Ends the recording; false with ErrorText() when its last data did not reach the disk.
    bool Close();
    bool IsOpen() const { return file_ && file_->IsOpen(); }
    QString Path() const { return path_; }
    QString ErrorText() const { return error_; }

    // One line per reading; false (and the recording ended, the old file back) when a write fails.
    bool Write(const QDateTime& when, const QVector<TrendReading>& readings);

private:
    bool WriteLine(const QString& line);

    std::unique_ptr<CheckedSave> file_;
    QString path_;
    QString error_;
};
