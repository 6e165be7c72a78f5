/*
 * Checks light and camera values against glTF's ranges and phrases each problem as a message. The
 * lights come from the model's JSON text, not from the reader's model: the root's extensions
 * member is found by name and parsed on its own, then KHR_lights_punctual's lights are judged one
 * by one. Cameras come from the reader's model. Values a message shows go through shownValue, so a
 * string in the file is never quoted back.
 */
#include "GltfRanges.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "JsonRootMembers.h"
#include "NumberText.h"

namespace vlr_host {

namespace {

using Json = nlohmann::json;

constexpr const char* kExtensions = "extensions";

// A value of the file as a message shows it: numbers as they read, the
// rest by kind, never the file's text itself.
std::string shownValue(const Json& value)
{
    // Every numeric kind falls to the default and is read as a double, so an integer and a float
    // print alike through numberText.
    switch (value.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "a string";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list of " + std::to_string(value.size());
    default: return numberText(value.get<double>());
    }
}

const Json* memberOf(const Json& object, const char* name)
{
    // Any value that is not an object gives nullptr, so lookups can be chained on values of any
    // kind, including the discarded value a failed parse leaves.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

bool numberAtLeastZero(const Json& value)
{
    // A NaN fails the comparison and an infinity fails isfinite, so only finite numbers from 0 up
    // pass; strings and null fail is_number.
    return value.is_number() && value.get<double>() >= 0.0 && std::isfinite(value.get<double>());
}

std::optional<std::string> lightProblem(const Json& light)
{
    // Only the first problem is reported, checked in this order: intensity, colour, spot. A light
    // without an intensity member is not checked here.
    if (const Json* intensity = memberOf(light, "intensity"); intensity && !numberAtLeastZero(*intensity))
        return "its intensity is " + shownValue(*intensity) + ", where glTF takes a number of 0 or more";
    if (const Json* colour = memberOf(light, "color")) {
        // The colour must be a list of exactly three: [1, 2] is shown as "a list of 2", while [1,
        // -1, 0] is shown element by element.
        bool valid = colour->is_array() && colour->size() == 3;
        for (std::size_t k = 0; valid && k < 3; ++k) valid = numberAtLeastZero((*colour)[k]);
        if (!valid) {
            std::string shown = shownValue(*colour);
            if (colour->is_array() && colour->size() == 3)
                shown = "[" + shownValue((*colour)[0]) + ", " + shownValue((*colour)[1]) + ", " +
                        shownValue((*colour)[2]) + "]";
            return "its colour is " + shown + ", where glTF takes three numbers of 0 or more";
        }
    }
    const Json* type = memberOf(light, "type");
    // The spot member counts only when type is the string "spot"; a point light that carries a
    // spot member passes.
    if (const Json* spot = memberOf(light, "spot"); spot && type && *type == "spot") {
        // The bounds are 0 exclusive and pi/2 inclusive: 0 is refused, pi/2 is taken, and a NaN
        // fails numberAtLeastZero.
        if (const Json* outer = memberOf(*spot, "outerConeAngle");
            outer && !(numberAtLeastZero(*outer) && outer->get<double>() > 0.0 &&
                       outer->get<double>() <= std::numbers::pi / 2.0))
            return "its spot's outer cone angle is " + shownValue(*outer) +
                   ", where glTF takes more than 0 and at most pi/2";
    }
    return std::nullopt;
}

}  // namespace

std::map<int, std::string> lightsOutsideGltfRanges(std::string_view json)
{
    std::map<int, std::string> problems;
    const auto members = jsonRootMembers(json, {kExtensions});
    const auto member = members.find(kExtensions);
    if (member == members.end()) return problems;
    // A member that does not parse leaves the reader to say why.
    const Json extensions = Json::parse(member->second.begin(), member->second.end(), nullptr, false);
    const Json* punctual = memberOf(extensions, "KHR_lights_punctual");
    const Json* lights = punctual ? memberOf(*punctual, "lights") : nullptr;
    if (!lights || !lights->is_array()) return problems;
    for (std::size_t i = 0; i < lights->size(); ++i)
        if (std::optional<std::string> problem = lightProblem((*lights)[i]))
            problems.emplace(static_cast<int>(i), std::move(*problem));
    return problems;
}

std::optional<std::string> cameraOutsideGltfRange(const tinygltf::Camera& camera)
{
    // Any type other than "orthographic" is judged as perspective. A negative magnification is
    // taken; only 0 and non-finite values are refused.
    if (camera.type == "orthographic") {
        for (const auto& [name, value] :
             {std::pair{"xmag", camera.orthographic.xmag}, std::pair{"ymag", camera.orthographic.ymag}})
            if (value == 0.0 || !std::isfinite(value))
                return std::string("its ") + name + " is " + numberText(value) +
                       ", where glTF takes a number other than 0";
        return std::nullopt;
    }
    const double yfov = camera.perspective.yfov;
    // Written as a negated test so that a NaN yfov is reported too.
    if (!(yfov > 0.0 && yfov < std::numbers::pi))
        return "its yfov is " + numberText(yfov) + ", where glTF takes more than 0 and less than pi";
    return std::nullopt;
}

}  // namespace vlr_host
