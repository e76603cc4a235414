// Throughput of the receive side of the codec: FrameAssembler cutting a long stream as it comes off
// the line, and clReceive::Load with its checksum check on every frame it completes.
//
// The stream is recorded from the simulated gauge at start: replies to the commands the program
// sends, with the modem's echo of each request and stray bytes before each reply.
#include "BenchCommon.h"

#include "Simulator.h"
#include "link/Frame.h"
#include "link/TComPort.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>

#include <iostream>

namespace {

QByteArray g_stream;
size_t g_frames = 0;

QByteArray FromHex(const std::string& hex)
{
    QByteArray out;
    for (const QByteArray& b : QByteArray::fromStdString(hex).split(' '))
        out.append(char(b.toUInt(nullptr, 16)));   // "**" (a masked password) reads as 0
    return out;
}

bool Record(std::string* error)
{
    hartsim::Options options;
    options.fast = true;
    options.traceMemory = 40000;
    options.faults.echo = true;
    options.faults.noiseBytes = 2;
    auto sim = hartsim::Simulator::Start(options, error);
    if (!sim)
        return false;
    TComPort port;
    port.Port = QString::fromStdString(sim->SlavePath());
    try {
        port.Open();
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
    const hartsim::Bytes address = sim->LongAddress(0);
    uint8_t addr[5];
    std::copy(address.begin(), address.end(), addr);

    struct Request {
        uint8_t command;
        std::vector<uint8_t> data;
    };
    const std::vector<Request> script = {
        {7, {}},
        {12, {}},
        {13, {}},
        {33, {201, 202, 140, 141}},
        {33, {0, 1, 2, 3}},
        {33, {4, 5, 6, 7}},
        {33, {8, 9, 10, 11}},
        {33, {12, 13, 14, 143}},
        {33, {144, 147, 148, 199}},
        {33, {200, 245, 246, 250}},
        {183, {1}},
        {183, {0, 0}},
        {183, {0, 1}},
        {183, {0, 2}},
        {183, {0, 3}},
        {183, {0, 4}},
        {183, {0, 5}},
    };
    clSend send;
    uint8_t drain[512];
    size_t expected = 0;
    for (int round = 0; round < 120; ++round) {
        for (size_t i = 0; i <= script.size(); ++i) {
            if (i == 0)
                send.BuildShortFrame(5, 0, 0, nullptr, 0);
            else
                send.BuildLongFrame(
                    5, addr, script[i - 1].command, script[i - 1].data.data(), uint8_t(script[i - 1].data.size()));
            port.Write(send.Bytes(), int(send.Length()));
            ++expected;
            // Echo, noise and reply: three out entries a request.
            for (int spin = 0; spin < 2000; ++spin) {
                while (port.Read(drain, sizeof drain) > 0) { }
                size_t outs = 0;
                for (const hartsim::TraceEntry& e : sim->Trace())
                    outs += e.out && e.kind == "reply";
                if (outs >= expected)
                    break;
                QThread::usleep(200);
            }
        }
    }
    for (const hartsim::TraceEntry& e : sim->Trace())
        if (e.out) {
            g_stream.append(FromHex(e.hex));
            g_frames += e.kind != "noise";
        }
    port.Close();
    return !g_stream.isEmpty();
}

// Whole recordings back to back, at least 1 MiB.
QByteArray LongStream()
{
    QByteArray s;
    while (s.size() < (1 << 20))
        s.append(g_stream);
    return s;
}

void ReceivePath(benchmark::State& state)
{
    const QByteArray stream = LongStream();
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.constData());
    const qsizetype n = stream.size();
    FrameAssembler assembler;
    clReceive reply;
    int64_t valid = 0;
    const FrameAssembler::Sink load = [&](const uint8_t* frame, int length, bool checksumOk) {
        if (!checksumOk)
            return;
        reply.Load(frame, uint32_t(length));
        valid += reply.IsValid();
    };
    for (auto _ : state) {
        assembler.Push(bytes, int(n), load);
        benchmark::DoNotOptimize(valid);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * n);
    state.counters["frames"] = benchmark::Counter(double(valid), benchmark::Counter::kIsRate);
}
BENCHMARK(ReceivePath)->Unit(benchmark::kMillisecond);

// Prints the console output to stderr and keeps every repetition's rate for the table row.
class RowReporter : public benchmark::ConsoleReporter {
public:
    std::vector<double> rates;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            const auto it = r.counters.find("bytes_per_second");
            if (it != r.counters.end())
                rates.push_back(double(it->second) / 1e6);
        }
    }
};

}   // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::string error;
    if (!Record(&error)) {
        std::fprintf(stderr, "bench_codec: could not record a stream: %s\n", error.c_str());
        return 1;
    }
    std::fprintf(
        stderr, "recorded %lld bytes, %zu frames on the line\n", static_cast<long long>(g_stream.size()), g_frames);
    // Ten repetitions unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=10";
    bool given = false;
    for (char* a : args)
        given = given || std::string(a).rfind("--benchmark_repetitions", 0) == 0;
    if (!given)
        args.push_back(repetitions.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RowReporter reporter;
    reporter.SetOutputStream(&std::cerr);
    reporter.SetErrorStream(&std::cerr);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const bench::Stats s = bench::Summarize(reporter.rates);
    // One HART line carries 1200 / 11 bytes a second.
    bench::PrintRow("6. codec: FrameAssembler + clReceive::Load", "MB/s", s, 1200.0 / 11.0 / 1e6,
        s.median / (1200.0 / 11.0 / 1e6), ">= 50 MB/s", s.median >= 50.0, std::to_string(s.n) + " reps");
    return 0;
}
