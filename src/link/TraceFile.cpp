#include "link/TraceFile.h"

#include "link/FrameRecorder.h"
#include "link/PcapngWriter.h"

#include <cstdio>

TraceFile::TraceFile(const QString& fileName)
    : fileName_(fileName)
{
    FrameRecorder::Instance().Acquire();
}

TraceFile::~TraceFile()
{
    QString error;
    if (!Finish(&error))
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
}

bool TraceFile::Finish(QString* error)
{
    if (finished_)
        return true;
    finished_ = true;
    const bool saved = hart::pcapng::Save(fileName_, FrameRecorder::Instance().Events(), error);
    FrameRecorder::Instance().Release();
    return saved;
}
