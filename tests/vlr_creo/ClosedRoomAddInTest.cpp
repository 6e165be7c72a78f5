// The image the add-in converges to at its default settings, end to end:
// the built add-in in batch mode renders a closed room whose brightness is
// known in closed form.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "StartupTestSupport.h"
#include "creo_host/AddInLibrary.h"
#include "creo_host/Appearances.h"
#include "creo_host/Host.h"
#include "creo_host/Scene.h"
#include "vlrsdk/vlr_testing.h"

using startup_test::parseReport;
using startup_test::runInChild;
using startup_test::TemporaryProfile;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadius = 2000.0;  // millimetres
constexpr double kAlbedo = 0.5;
constexpr double kIntensity = 4.4;  // W/sr
constexpr int kBounces = 8;         // the default maximum of ray bounces

// A sphere of matte grey seen from its centre, lit by a point light there.
// Every wall point gets the same direct irradiance I / R^2, and a sphere's
// walls light each other evenly, so each further bounce adds the same
// radiance times the albedo once more: paths of n scattering events show
// rho I / (pi R^2) (1 + rho + ... + rho^(n-1)).
creo_host::Scene closedRoom()
{
    creo_host::Appearance grey;
    grey.name = L"wall";
    grey.color = {kAlbedo, kAlbedo, kAlbedo};
    creo_host::Surface wall{creo_host::createSurfaceProperties(grey), {}, false};
    const int rings = 64, segments = 128;
    auto vertex = [&](int ring, int segment) {
        const double theta = kPi * ring / rings, phi = 2 * kPi * segment / segments;
        const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta),
                     z = std::sin(theta) * std::sin(phi);
        return ProARStripVertex{{-x, -y, -z}, {kRadius * x, kRadius * y, kRadius * z}};  // normals inwards
    };
    for (int ring = 0; ring < rings; ++ring) {
        creo_host::Strip strip;
        for (int segment = 0; segment <= segments; ++segment) {
            strip.vertices.push_back(vertex(ring, segment));
            strip.vertices.push_back(vertex(ring + 1, segment));
        }
        wall.strips.push_back(strip);
    }
    creo_host::Scene scene;
    scene.view = creo_host::lookAtView({0, 0, 0}, {0, 0, -1000}, {0, 1, 0}, 32, 24);
    scene.models = {creo_host::Model{L"ROOM", creo_host::identityMatrix(), {wall}, {}, {}}};
    creo_host::Light lamp;
    lamp.name = L"lamp";
    lamp.intensity = kIntensity;
    scene.lights = {lamp};
    return scene;
}

double srgbToLinear(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

}  // namespace

// The settings' preview flag is on by default and nothing turns it off:
// it must not cut the paths short, or every image would stay too dark
// wherever light bounces (a quarter too dark here with two bounces).
TEST(ClosedRoomAddIn, AnImageAtDefaultSettingsConvergesToEveryBounce)
{
    TemporaryProfile profile;  // no settings file: the defaults
    const auto outcome = runInChild([&] {
        creo_host::reset();
        vlrTestReset();
        creo_host::AddInLibrary addIn(VLR_ADDIN_PATH);
        std::string report =
            "result=" +
            std::to_string(addIn.initialize(
                {"xtop", "+vlr_start_render", "+vlr_max_iterations_count=16", "+display_frame_rate=1000"})) +
            "\n";
        const auto failure = creo_host::firstFailure(creo_host::pushScene(1, closedRoom()));
        report += "pushed=" + std::to_string(!failure) + "\n";
        creo_host::Image last;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!creo_host::endRequested() && std::chrono::steady_clock::now() < deadline) {
            creo_host::Image image = creo_host::requestImage(1);
            if (image.status != 0) break;
            if (image.hasImage) last = std::move(image);
        }
        report += "ended=" + std::to_string(creo_host::endRequested()) + "\n";
        double sum = 0.0;
        for (std::uint8_t byte : last.pixels) sum += srgbToLinear(byte / 255.0);
        report += "pixels=" + std::to_string(last.pixels.size()) + "\n";
        report +=
            "mean=" + std::to_string(last.pixels.empty() ? 0.0 : sum / double(last.pixels.size())) + "\n";
        creo_host::closeWindow(1);
        addIn.terminate();
        return report;
    });
    ASSERT_TRUE(outcome.exitedCleanly) << outcome.output;
    auto report = parseReport(outcome.output);
    EXPECT_EQ(report["result"], "0");
    EXPECT_EQ(report["pushed"], "1");
    EXPECT_EQ(report["ended"], "1");
    ASSERT_EQ(report["pixels"], std::to_string(32 * 24 * 3));

    const double direct = kAlbedo * kIntensity / (kPi * (kRadius / 1000) * (kRadius / 1000));
    double bounces = 0.0;
    for (int n = 0; n < kBounces; ++n) bounces += std::pow(kAlbedo, n);
    const double expected = direct * bounces;  // 0.349; two bounces would give 0.263
    // The 8-bit image rounds each pixel by at most half a step (0.7% here).
    EXPECT_NEAR(std::stod(report["mean"]), expected, 0.02 * expected);
}
