// Conversion of a 3840 x 2160 float RGBA frame to the host's 8-bit RGB image
// on the worker pool (one band per hardware thread), against the memory
// floor: a memcpy of the source's size plus one of the destination's, timed
// in the same run. Prints both and their ratio after the benchmark table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "vlr/Context.h"
#include "vlr/FrameBufferSysmem.h"
#include "vlr/Plugin.h"
#include "vlr_creo/CreoFrameBuffer.h"

namespace {

constexpr std::uint32_t Width = 3840;
constexpr std::uint32_t Height = 2160;

// The frame lives in a real system-memory frame buffer; its pixels are
// replaced by a fixed pseudo-random image with some values above 1.
class Frame {
public:
    Frame() : m_plugin("Corvo64.dll"), m_context(m_plugin, "", 16), m_frame(m_context, Width, Height)
    {
        vlr::FrameBufferSysmem::Replacement replacement = m_frame.prepareResize(Width, Height);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> colour(0.0f, 1.2f);
        std::uniform_real_distribution<float> alpha(0.5f, 1.0f);
        std::vector<float> rgba(4 * std::size_t{Width} * Height);
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            rgba[i] = colour(random);
            rgba[i + 1] = colour(random);
            rgba[i + 2] = colour(random);
            rgba[i + 3] = alpha(random);
        }
        std::memcpy(replacement.buffer.data(), rgba.data(), replacement.buffer.size());
        m_frame.commitResize(std::move(replacement));
    }

    const vlr::FrameBufferSysmem& get() const { return m_frame; }

private:
    vlr::Plugin m_plugin;
    vlr::Context m_context;
    vlr::FrameBufferSysmem m_frame;
};

Frame& frame()
{
    static Frame instance;
    return instance;
}

void Conversion(benchmark::State& state)
{
    const vlr::FrameBufferSysmem& source = frame().get();
    // Argument 0: one band per hardware thread (what a window uses).
    const int bands = state.range(0) == 0 ? static_cast<int>(std::thread::hardware_concurrency())
                                          : static_cast<int>(state.range(0));
    vlr_creo::CreoFrameBuffer image(bands);
    image.resize(Width, Height);
    image.update(source);  // makes the workers and touches the image
    for (auto _ : state) {
        image.update(source);
        benchmark::DoNotOptimize(image.imageBytes());
        benchmark::ClobberMemory();
    }
    state.counters["bands"] = image.threadsCount();
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(source.buffer().size() + image.buffer().size() * 3));
}

void MemoryFloor(benchmark::State& state)
{
    const vlr::FrameBufferSysmem& source = frame().get();
    const std::size_t sourceBytes = source.buffer().size();
    const std::size_t imageBytes = std::size_t{Width} * Height * 3;
    std::vector<std::uint8_t> sourceCopy(sourceBytes, 1);
    std::vector<std::uint8_t> image(imageBytes, 1);
    std::vector<std::uint8_t> imageCopy(imageBytes, 1);
    for (auto _ : state) {
        std::memcpy(sourceCopy.data(), source.buffer().data(), sourceBytes);
        std::memcpy(imageCopy.data(), image.data(), imageBytes);
        benchmark::DoNotOptimize(sourceCopy.data());
        benchmark::DoNotOptimize(imageCopy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(sourceBytes + imageBytes));
}

// Keeps the mean real time per iteration of each run by name.
class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            const double milliseconds = run.real_accumulated_time * 1e3 / static_cast<double>(run.iterations);
            times.emplace_back(run.benchmark_name(), milliseconds);
        }
    }

    double timeOf(const std::string& prefix) const
    {
        for (const auto& [name, milliseconds] : times)
            if (name.rfind(prefix, 0) == 0) return milliseconds;
        return 0.0;
    }

    std::vector<std::pair<std::string, double>> times;
};

}  // namespace

BENCHMARK(Conversion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(MemoryFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double conversion = reporter.timeOf("Conversion/0/");
    const double oneBand = reporter.timeOf("Conversion/1/");
    const double floor = reporter.timeOf("MemoryFloor");
    std::printf("\n%u x %u float RGBA to RGB8 on %u hardware threads\n", Width, Height,
                std::thread::hardware_concurrency());
    std::printf("conversion   %8.2f ms (one band: %.2f ms)\n", conversion, oneBand);
    std::printf("memory floor %8.2f ms (memcpy of %zu + %zu bytes)\n", floor,
                std::size_t{Width} * Height * 16, std::size_t{Width} * Height * 3);
    if (floor > 0.0) std::printf("ratio        %8.2f (target: at most 1.5)\n", conversion / floor);
    return 0;
}
