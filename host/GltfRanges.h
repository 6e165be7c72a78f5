// Light and camera values that glTF does not allow. The reader takes a
// light's intensity that is no number (a string, or null, as a NaN is
// written) for the default without a word, and keeps any number it is
// given; these tell the host which values it must not use.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <tiny_gltf.h>

namespace vlr_host {

// For each light of KHR_lights_punctual in the model's JSON whose value
// the host uses lies outside glTF's range, what is wrong, as "its intensity
// is -5000, where glTF takes a number of 0 or more": its intensity (a
// number of 0 or more), colour (three numbers, none negative) or spot's
// outer cone angle (more than 0, at most pi/2). Light colours above 1 are
// taken, as other viewers take them.
std::map<int, std::string> lightsOutsideGltfRanges(std::string_view json);

// What of the camera lies outside glTF's range, if anything, as "its yfov
// is 0, where glTF takes more than 0 and less than pi": a perspective
// camera's vertical field of view, an orthographic one's magnifications.
std::optional<std::string> cameraOutsideGltfRange(const tinygltf::Camera& camera);

}  // namespace vlr_host
