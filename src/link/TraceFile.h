#pragma once
// --trace FILE: records every frame of the run and writes the capture file when it ends.
#include <QString>

class TraceFile {
public:
    explicit TraceFile(const QString& fileName);   // starts recording
    ~TraceFile();   // writes the file if Finish was not called
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Writes the file and stops recording; false with a Russian `error` on failure.
    bool Finish(QString* error = nullptr);

private:
    QString fileName_;
    bool finished_ = false;
};
