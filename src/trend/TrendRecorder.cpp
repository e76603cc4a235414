#include "trend/TrendRecorder.h"

bool TrendRecorder::Open(const QString& path)
{
    Close();
    error_.clear();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        error_ = file_.errorString();
        return false;
    }
    return WriteLine(TrendModel::CsvHeader());
}

void TrendRecorder::Close()
{
    if (file_.isOpen())
        file_.close();
}

bool TrendRecorder::Write(const QDateTime& when, const QVector<TrendReading>& readings)
{
    if (!file_.isOpen())
        return false;
    for (const TrendReading& r : readings) {
        if (!WriteLine(TrendModel::CsvLine(when, r.Code, r.Name, r.Value, r.Unit)))
            return false;
    }
    return true;
}

bool TrendRecorder::WriteLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        error_ = file_.errorString();
        file_.close();
        return false;
    }
    return true;
}
