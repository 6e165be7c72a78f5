// Uber-material parameter ids (see vlrx.h) used inside the library, and the
// values a parameter has until it is set.
#pragma once

#include <array>
#include <cstdint>

#include "trace/TraceScene.h"

namespace vlrsdk::uber {

constexpr uint32_t kFirstParameter = 0x100;
constexpr uint32_t kLastParameter = 0x133;

constexpr uint32_t kDiffuseColor = 0x100;
constexpr uint32_t kDiffuseWeight = 0x101;
constexpr uint32_t kDiffuseNormal = 0x103;
constexpr uint32_t kReflectionColor = 0x104;
constexpr uint32_t kReflectionWeight = 0x105;
constexpr uint32_t kReflectionRoughness = 0x106;
constexpr uint32_t kReflectionMode = 0x109;
constexpr uint32_t kReflectionIorOrMetalness = 0x10A;
constexpr uint32_t kRefractionColor = 0x10D;
constexpr uint32_t kRefractionWeight = 0x10E;
constexpr uint32_t kRefractionRoughness = 0x10F;
constexpr uint32_t kRefractionIor = 0x110;
constexpr uint32_t kEmissionColor = 0x122;
constexpr uint32_t kTransparency = 0x125;
constexpr uint32_t kEmissionWeight = 0x132;

constexpr unsigned kModePbr = 1;
constexpr unsigned kModeMetalness = 2;

inline bool isParameter(uint32_t id)
{
    return id >= kFirstParameter && id <= kLastParameter;
}

// The value of a parameter the material does not set: white colours, unit
// diffuse weight, IOR 1.5, PBR reflection mode, zero for everything else.
std::array<float, 4> defaultValue(uint32_t id);

// The parameter's value (or its default) and texture, read from a material.
struct ParameterValue {
    std::array<float, 4> value;
    trace::ImagePtr texture;
};
ParameterValue parameterOf(const trace::Material* material, uint32_t id);

}  // namespace vlrsdk::uber
