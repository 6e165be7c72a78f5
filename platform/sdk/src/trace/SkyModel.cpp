/*
 * Builds a daylight model from a sun direction and a brightness scale: the sun's direction, colour
 * and irradiance, and a 256 by 128 environment map of the sky. A five-coefficient distribution
 * over zenith angle and angle to the sun gives luminance and xy chromaticity per direction. It is
 * normalised so that straight up gets the zenith values, then converted to linear sRGB and scaled.
 * Directions below the horizon blend into a uniformly lit grey ground.
 */
#include "SkyModel.h"

#include <cmath>

#include "Sampling.h"

namespace vlrsdk::trace {

namespace {

constexpr float kTurbidity = 2.5f;
constexpr float kUnitsPerKcd = 0.02f;
constexpr float kSunZenithIrradiance = 3.f;
constexpr float kSunAngularRadius = 0.00465f;
constexpr float kGroundAlbedo = 0.3f;
constexpr int kWidth = 256, kHeight = 128;

struct Perez {
    float a, b, c, d, e;
    float operator()(float cosTheta, float gamma) const
    {
        const float cosGamma = std::cos(gamma);
        // cosTheta is floored at 0.01 so that b / cosTheta stays finite at the horizon.
        return (1.f + a * std::exp(b / std::max(cosTheta, 0.01f))) *
               (1.f + c * std::exp(d * gamma) + e * cosGamma * cosGamma);
    }
};

Vec3 xyYToLinearSrgb(float x, float y, float luminanceY)
{
    // A y of 0 or below would divide by zero; such chromaticities give black.
    if (y <= 0.f) return Vec3(0.f);
    const float X = x / y * luminanceY;
    const float Z = (1.f - x - y) / y * luminanceY;
    const Vec3 rgb(3.2406f * X - 1.5372f * luminanceY - 0.4986f * Z,
                   -0.9689f * X + 1.8758f * luminanceY + 0.0415f * Z,
                   0.0557f * X - 0.2040f * luminanceY + 1.0570f * Z);
    return {std::max(rgb.x, 0.f), std::max(rgb.y, 0.f), std::max(rgb.z, 0.f)};
}

}  // namespace

std::shared_ptr<const SkyModel> SkyModel::create(const Vec3& sunIn, float scale)
{
    auto sky = std::make_shared<SkyModel>();
    Vec3 sun = sunIn;
    // A zero, tiny or non-finite sun direction falls back to straight up.
    if (!isFinite(sun) || lengthSquared(sun) < 1e-20f) sun = Vec3(0.f, 1.f, 0.f);
    sun = normalize(sun);
    // NaN, negative and infinite scales become 0, giving a black sky, ground and sun.
    if (!(scale >= 0.f) || !std::isfinite(scale)) scale = 0.f;
    sky->sunDirectionLocal = sun;
    sky->sunCosAngle = std::cos(kSunAngularRadius);

    const float elevation = std::asin(std::clamp(sun.y, -1.f, 1.f));
    // The model holds for the sun above the horizon; below, the sky fades out.
    const float thetaS = std::min(kPi / 2.f - elevation, kPi / 2.f - 0.01f);
    // night is 1 at and above the horizon and falls linearly to 0 at 0.1 rad below it; e.g.
    // elevation -0.05 gives 0.5.
    const float night = std::clamp((elevation + 0.1f) / 0.1f, 0.f, 1.f);
    const float T = kTurbidity;

    const Perez perezY{0.1787f * T - 1.4630f, -0.3554f * T + 0.4275f, -0.0227f * T + 5.3251f,
                       0.1206f * T - 2.5771f, -0.0670f * T + 0.3703f};
    const Perez perezX{-0.0193f * T - 0.2592f, -0.0665f * T + 0.0008f, -0.0004f * T + 0.2125f,
                       -0.0641f * T - 0.8989f, -0.0033f * T + 0.0452f};
    const Perez perezYc{-0.0167f * T - 0.2608f, -0.0950f * T + 0.0092f, -0.0079f * T + 0.2102f,
                        -0.0441f * T - 1.6537f, -0.0109f * T + 0.0529f};
    const float chi = (4.f / 9.f - T / 120.f) * (kPi - 2.f * thetaS);
    const float zenithY = std::max(0.f, (4.0453f * T - 4.9710f) * std::tan(chi) - 0.2155f * T + 2.4192f);
    const float t2 = thetaS * thetaS, t3 = t2 * thetaS;
    const float zenithX = T * T * (0.00166f * t3 - 0.00375f * t2 + 0.00209f * thetaS) +
                          T * (-0.02903f * t3 + 0.06377f * t2 - 0.03202f * thetaS + 0.00394f) +
                          (0.11693f * t3 - 0.21196f * t2 + 0.06052f * thetaS + 0.25886f);
    const float zenithYc = T * T * (0.00275f * t3 - 0.00610f * t2 + 0.00317f * thetaS) +
                           T * (-0.04214f * t3 + 0.08970f * t2 - 0.04153f * thetaS + 0.00516f) +
                           (0.15346f * t3 - 0.26756f * t2 + 0.06670f * thetaS + 0.26688f);
    // Dividing by the distribution at cosTheta 1 and gamma thetaS makes the straight-up direction
    // return exactly zenithY, zenithX and zenithYc.
    const float normY = perezY(1.f, thetaS), normX = perezX(1.f, thetaS), normYc = perezYc(1.f, thetaS);
    // The sun is rebuilt at zenith angle thetaS with its own azimuth, so a sun below the horizon
    // is lifted just above it; the 1e-6 floor covers a sun at the zenith.
    const Vec3 sunModel(std::sin(thetaS) * sun.x / std::max(1e-6f, std::sqrt(sun.x * sun.x + sun.z * sun.z)),
                        std::cos(thetaS),
                        std::sin(thetaS) * sun.z / std::max(1e-6f, std::sqrt(sun.x * sun.x + sun.z * sun.z)));

    auto skyRadiance = [&](const Vec3& d) {
        const float cosTheta = std::max(d.y, 0.f);
        const float gamma = std::acos(std::clamp(dot(d, sunModel), -1.f, 1.f));
        const float Y = zenithY * perezY(cosTheta, gamma) / normY;
        const float x = zenithX * perezX(cosTheta, gamma) / normX;
        const float y = zenithYc * perezYc(cosTheta, gamma) / normYc;
        return xyYToLinearSrgb(x, y, Y) * (kUnitsPerKcd * scale * night);
    };

    // Sun colour from the air mass (Kasten and Young) and a crude extinction.
    if (elevation > 0.f) {
        const float zenithDeg = 90.f - elevation * 180.f / kPi;
        const float airMass =
            1.f / (std::cos(zenithDeg * kPi / 180.f) + 0.50572f * std::pow(96.07995f - zenithDeg, -1.6364f));
        const Vec3 extinction(0.05f, 0.09f, 0.2f);
        sky->sunIrradiance = exp(extinction * -(airMass - 1.f)) * (kSunZenithIrradiance * scale);
    }

    const Vec3 zenith = skyRadiance({0.f, 1.f, 0.f});
    // Sun on a horizontal surface plus a sky term of zenith radiance times 1.5 pi; times albedo
    // over pi, this gives one ground radiance for every downward direction.
    const Vec3 groundIrradiance = sky->sunIrradiance * std::max(sun.y, 0.f) + zenith * (1.5f * kPi);
    const Vec3 ground = groundIrradiance * (kGroundAlbedo * kInvPi);

    std::vector<float> rgb(3 * size_t(kWidth) * size_t(kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const Vec3 d =
                EnvironmentMap::directionFromUv((float(x) + 0.5f) / kWidth, (float(y) + 0.5f) / kHeight);
            Vec3 value;
            if (d.y >= 0.f) {
                value = skyRadiance(d);
            } else {
                // Over the first 0.05 of -d.y the value fades from the horizon sky to the ground,
                // avoiding a hard seam; e.g. d.y = -0.025 mixes them half and half.
                const float blend = std::clamp(-d.y / 0.05f, 0.f, 1.f);
                Vec3 horizon(d.x, 0.f, d.z);
                // Straight down has no horizontal part, so any horizon direction serves.
                horizon = lengthSquared(horizon) > 0.f ? normalize(horizon) : Vec3(1.f, 0.f, 0.f);
                value = lerp(blend, skyRadiance(horizon), ground);
            }
            float* out = &rgb[3 * (size_t(y) * kWidth + size_t(x))];
            out[0] = value.x;
            out[1] = value.y;
            out[2] = value.z;
        }
    sky->dome = std::make_shared<EnvironmentMap>(std::move(rgb), kWidth, kHeight);
    return sky;
}

}  // namespace vlrsdk::trace
