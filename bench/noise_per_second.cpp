// Noise per second of the stand-in's path tracer: the relative RMSE an image
// reaches in a given wall time, on a product shot of about a million
// triangles (against a long reference render of the same tracer) and on a
// closed room whose converged image is known in closed form.
//
// Relative RMSE: the root of the mean squared difference to the converged
// image over all pixels and colour channels, divided by the converged
// image's mean. The reference of the product shot is the mean of two
// independent long renders; the squared difference between them, a quarter
// of it, is the reference's own error and is taken off each measured error.
//
// The renders under test alternate pass by pass, so a machine shared with
// other work slows them alike; each then runs on until it has used the
// same wall time. Noise per second compares errors at equal time:
// (error of the baseline / error) squared. The baseline is the tracer with
// its former sampling: independent random numbers per pixel and pass,
// Russian roulette by throughput from the fourth bounce, no light paths and
// a first pass like the others (it shares every other speed-up since, such
// as the cheaper hits and the side-by-side BVH builds, so the figure
// understates the gain over the tracer as it was).
// Plain program: prints its figures. NOISE_BENCH_REFERENCE_PASSES sets the
// reference's length (default 512, in two halves).
#include <tbb/task_arena.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchScenes.h"

using namespace bench;

namespace {

constexpr int kWidth = 960, kHeight = 540;

struct Render {
    std::string name;
    RenderSettings settings;
    PathTracer tracer;
    Accumulation accumulation;
    double seconds = 0.0;

    Render(std::string n, RenderSettings s) : name(std::move(n)), settings(s)
    {
        accumulation.width = kWidth;
        accumulation.height = kHeight;
    }

    void pass(const SceneSnapshot& scene)
    {
        const auto start = Clock::now();
        tracer.renderPass(scene, settings, accumulation);
        seconds += bench::seconds(start, Clock::now());
    }
    int passes() const { return int(accumulation.passes); }
    double secondsPerPass() const { return seconds / std::max(1, passes()); }
    std::vector<float> image() const
    {
        std::vector<float> rgba(size_t(4) * kWidth * kHeight);
        PathTracer::average(accumulation, rgba.data());
        return rgba;
    }
};

double squaredDifference(const std::vector<float>& a, const std::vector<float>& b)
{
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
        if (i % 4 != 3) sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum;
}

double colourMean(const std::vector<float>& image)
{
    double sum = 0.0;
    for (size_t i = 0; i < image.size(); ++i)
        if (i % 4 != 3) sum += image[i];
    return sum / double(image.size() / 4 * 3);
}

// Relative RMSE against a reference whose own squared error (summed like
// squaredDifference) is `referenceError`.
double relativeRmse(const std::vector<float>& image, const std::vector<float>& reference,
                    double referenceError)
{
    const double n = double(image.size() / 4 * 3);
    const double mse = std::max(0.0, squaredDifference(image, reference) - referenceError) / n;
    return std::sqrt(mse) / colourMean(reference);
}

struct Outcome {
    double secondsPerPass = 0.0;
    int passes = 0;
    double error = 0.0;
};

// Renders `baseline` and `candidate` alternately for `passes` passes, then
// the one that used less time on until it has used as much. Errors are
// taken at equal time.
std::pair<Outcome, Outcome> race(const SceneSnapshot& scene, Render& baseline, Render& candidate, int passes,
                                 const std::vector<float>& reference, double referenceError)
{
    for (int i = 0; i < passes; ++i) {
        baseline.pass(scene);
        candidate.pass(scene);
    }
    Render& behind = baseline.seconds < candidate.seconds ? baseline : candidate;
    const double target = std::max(baseline.seconds, candidate.seconds);
    while (behind.seconds + 0.5 * behind.secondsPerPass() < target) behind.pass(scene);
    auto outcome = [&](const Render& r) {
        return Outcome{r.secondsPerPass(), r.passes(), relativeRmse(r.image(), reference, referenceError)};
    };
    return {outcome(baseline), outcome(candidate)};
}

void report(const char* scene, const Outcome& baseline, const Outcome& candidate)
{
    auto line = [](const char* name, const Outcome& o) {
        std::printf("  %-28s %7.1f ms/pass  %4d passes  relative RMSE %.4f  time x RMSE^2 %.3g\n", name,
                    1e3 * o.secondsPerPass, o.passes, o.error,
                    o.secondsPerPass * o.passes * o.error * o.error);
    };
    std::printf("%s\n", scene);
    line("baseline (former tracer)", baseline);
    line("tracer", candidate);
    const double gain = (baseline.error / candidate.error) * (baseline.error / candidate.error);
    std::printf("  noise per second, tracer / baseline: %.2f   (target >= 2)\n", gain);
}

}  // namespace

int main()
{
    const char* referenceValue = std::getenv("NOISE_BENCH_REFERENCE_PASSES");
    const int referencePasses = referenceValue ? std::max(2, std::atoi(referenceValue)) : 512;
    std::printf("%dx%d, 8 bounces, %d threads; errors at equal wall time\n", kWidth, kHeight,
                tbb::this_task_arena::max_concurrency());

    // The tracer as the add-in drives it (preview on); the baseline as it
    // was: independent numbers and no preview.
    RenderSettings tracerSettings;
    tracerSettings.preview = true;
    RenderSettings baselineSettings;
    baselineSettings.sequence = SampleSequence::Independent;
    baselineSettings.rouletteThroughput = 1.f;
    baselineSettings.lightPathsPerPixel = 0.f;
    baselineSettings.quickFirstPass = false;

    {
        const SceneSnapshot scene = productScene();
        std::printf("product shot: %zu triangles; reference of %d passes\n", triangles(scene),
                    referencePasses);
        Render referenceA("reference", tracerSettings), referenceB("reference", tracerSettings);
        referenceA.settings.seed = 1;
        referenceB.settings.seed = 2;
        for (int i = 0; i < referencePasses / 2; ++i) {
            referenceA.pass(scene);
            referenceB.pass(scene);
        }
        const auto a = referenceA.image(), b = referenceB.image();
        std::vector<float> reference(a.size());
        for (size_t i = 0; i < a.size(); ++i) reference[i] = 0.5f * (a[i] + b[i]);
        const double referenceError = 0.25 * squaredDifference(a, b);
        std::printf("  reference: relative RMSE %.4f\n",
                    std::sqrt(referenceError / double(a.size() / 4 * 3)) / colourMean(reference));

        Render baseline("baseline", baselineSettings), candidate("tracer", tracerSettings);
        baseline.pass(scene);  // the scene build, outside the race
        baseline.accumulation.sum.clear();
        baseline.accumulation.passes = 0;
        baseline.seconds = 0.0;
        candidate.pass(scene);
        candidate.accumulation.sum.clear();
        candidate.accumulation.passes = 0;
        candidate.seconds = 0.0;
        const auto [base, cand] = race(scene, baseline, candidate, 64, reference, referenceError);
        report("product shot, 64 baseline passes", base, cand);
    }

    {
        const ClosedRoom room;
        const SceneSnapshot scene = room.scene();
        const auto reference = room.image(kWidth, kHeight);
        Render baseline("baseline", baselineSettings), candidate("tracer", tracerSettings);
        const auto [base, cand] = race(scene, baseline, candidate, 16, reference, 0.0);
        report("closed room (closed form), 16 baseline passes", base, cand);
    }
    return 0;
}
