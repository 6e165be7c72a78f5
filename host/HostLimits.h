// What the host program reads and builds at most. Input beyond a limit is
// refused with a message naming it, so that no file a user is sent can make
// the program read without end, run out of stack or memory, or take hours;
// the README lists them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vlr_host {

constexpr std::uintmax_t kMebibyte = std::uintmax_t(1) << 20;

// A .gltf or .glb file, and each buffer or image file a model names.
constexpr std::uintmax_t kLargestModelFile = 1024 * kMebibyte;
// An image file the host checks before it names it to the add-in.
constexpr std::uintmax_t kLargestImageFile = 512 * kMebibyte;
// A UI script (--ui-script): lines a user would type.
constexpr std::uintmax_t kLargestUiScript = 16 * kMebibyte;
// Arrays and objects inside one another in a model's JSON.
constexpr std::size_t kDeepestJsonNesting = 128;
// Nodes inside one another in a model's node tree.
constexpr std::size_t kDeepestNodeNesting = 256;
// Models and surfaces of the host's scene, every use of a mesh counted.
constexpr std::size_t kMostInstances = 250'000;
// Triangles of the host's scene, every use of a mesh counted.
constexpr std::size_t kMostTriangles = 5'000'000;
// Elements of one accessor, and elements read from accessors for the whole
// scene (a mesh used n times is read n times).
constexpr std::size_t kMostAccessorElements = std::size_t(1) << 24;
constexpr std::size_t kMostElementsRead = std::size_t(1) << 26;
// Pixels of a texture or environment image (8192 x 8192).
constexpr std::uint64_t kMostImagePixels = std::uint64_t(8192) * 8192;
// How far from the origin, on each axis and in millimetres, a model's
// vertices may lie, as modelled and as placed by node and GPU-instance
// transforms, and its point and spot lights and camera (100,000 km): the
// renderer takes a mesh's coordinates up to 1e11 and starts rays a few
// times as far out at most, where its float arithmetic still holds.
constexpr double kLargestCoordinate = 1e11;

}  // namespace vlr_host
