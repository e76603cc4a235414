#pragma once
// Shared pieces of the benchmark programs: the monotonic clock the simulator's trace uses, the
// trace reader, order statistics and the one row format that scripts/bench.sh lays out.
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

// 11 bits a character at 1200 baud.
constexpr double ByteTimeMs = 11.0 * 1000.0 / 1200.0;
constexpr double RequestPauseMs = 70.0;

inline int64_t MonoUs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

struct TraceLine {
    int64_t us = 0;
    bool out = false;
    std::string kind;
    int command = -1;
    int bytes = 0;
};

// One JSON object a line, written by the simulator; only the fields the figures need are read.
inline std::vector<TraceLine> ReadTrace(const QString& path)
{
    std::vector<TraceLine> lines;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    auto field = [](const QByteArray& line, const char* key) {
        const QByteArray k = QByteArray("\"") + key + "\":";
        const int at = line.indexOf(k);
        if (at < 0)
            return QByteArray();
        int start = at + k.size();
        int end;
        if (line[start] == '"') {
            ++start;
            end = line.indexOf('"', start);
        } else {
            end = start;
            while (end < line.size() && line[end] != ',' && line[end] != '}')
                ++end;
        }
        return line.mid(start, end - start);
    };
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (!line.startsWith('{'))
            continue;
        TraceLine t;
        t.us = field(line, "t_us").toLongLong();
        t.out = field(line, "dir") == "out";
        t.kind = field(line, "kind").toStdString();
        t.command = field(line, "cmd").toInt();
        t.bytes = int(field(line, "hex").split(' ').size());
        lines.push_back(t);
    }
    return lines;
}

struct Stats {
    double median = 0, min = 0, max = 0, p99 = 0;
    size_t n = 0;
};

inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double pos = p * double(v.size() - 1);
    const size_t lo = size_t(pos);
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (pos - double(lo));
}

inline Stats Summarize(const std::vector<double>& v)
{
    Stats s;
    s.n = v.size();
    if (v.empty())
        return s;
    s.median = Percentile(v, 0.5);
    s.p99 = Percentile(v, 0.99);
    s.min = *std::min_element(v.begin(), v.end());
    s.max = *std::max_element(v.begin(), v.end());
    return s;
}

// ROW|figure|median|min|max|line-bound|ratio|target|verdict|runs — laid out by scripts/bench.sh.
// A lineBound or ratio below 0 prints as "-".
inline void PrintRow(const std::string& figure, const std::string& unit, const Stats& s, double lineBound, double ratio,
    const std::string& target, bool met, const std::string& runs)
{
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, v != 0 && (v < 0.1 && v > -0.1) ? "%.4f" : "%.2f", v);
        return std::string(b);
    };
    const std::string bound = lineBound >= 0 ? num(lineBound) + " " + unit : "-";
    char r[32];
    std::snprintf(r, sizeof r, ratio < 100 ? "%.4f" : "%.3g", ratio);
    const std::string ratioText = ratio >= 0 ? std::string(r) : "-";
    std::printf("ROW|%s|%s %s|%s|%s|%s|%s|%s|%s|%s\n", figure.c_str(), num(s.median).c_str(), unit.c_str(),
        num(s.min).c_str(), num(s.max).c_str(), bound.c_str(), ratioText.c_str(), target.c_str(),
        met ? "met" : "MISSED", runs.c_str());
    std::fflush(stdout);
}

// hart-devsim beside this program, serving one level gauge at polling address 0.
class ExternalSim {
public:
    bool Start(const QStringList& extraArgs, const QString& traceFile)
    {
        QStringList args = extraArgs;
        if (!traceFile.isEmpty()) {
            QFile::remove(traceFile);
            args << QStringLiteral("--trace") << traceFile;
        }
        process_.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/hart-devsim"));
        process_.setArguments(args);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        if (!process_.waitForStarted(5000))
            return false;
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(5000))
                return false;
        path_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
        return !path_.isEmpty();
    }
    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    ~ExternalSim() { Stop(); }
    QString Path() const { return path_; }

private:
    QProcess process_;
    QString path_;
};

}   // namespace bench
