#include "trend/TrendRecorder.h"

#include <QtGlobal>

TrendRecorder::~TrendRecorder()
{
    if (IsOpen() && !Close())
        qWarning("%s", qPrintable(error_));
}

bool TrendRecorder::Open(const QString& path)
{
    Close();
    error_.clear();
    path_ = path;
    file_ = std::make_unique<CheckedSave>(path, CheckedSave::Mode::Recording);
    if (!file_->Open()) {
        error_ = file_->Reason();
        return false;
    }
    return WriteLine(TrendModel::CsvHeader());
}

bool TrendRecorder::Close()
{
    if (!IsOpen())
        return true;
    if (file_->Commit())
        return true;
    error_ = file_->Reason();
    return false;
}

bool TrendRecorder::Write(const QDateTime& when, const QVector<TrendReading>& readings)
{
    if (!IsOpen())
        return false;
    for (const TrendReading& r : readings) {
        if (!WriteLine(TrendModel::CsvLine(when, r.Code, r.Name, r.Value, r.Unit)))
            return false;
    }
    return true;
}

bool TrendRecorder::WriteLine(const QString& line)
{
    if (file_->Write(line.toUtf8() + '\n'))
        return true;
    error_ = file_->Reason();
    return false;
}
