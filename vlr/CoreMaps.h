// Forward declarations of the SDK object wrappers and the name-keyed maps in
// which the core scene keeps them. The scene description only names these
// types in the declarations of its apply operations, so it builds without
// the renderer SDK (library vlr_data); the apply operations are built with
// the renderer.
#pragma once

#include <string>
#include <unordered_map>

namespace vlr {

class Context;
class Camera;
class Shape;
class Image;
class MaterialNode;
class Materialx;
class LightPoint;
class LightDirectional;
class LightSpot;
class LightEnvironment;
class LightSky;

using ShapeMap = std::unordered_map<std::wstring, Shape>;
using ImageMap = std::unordered_map<std::wstring, Image>;
using MaterialNodeMap = std::unordered_map<std::wstring, MaterialNode>;
using MaterialxMap = std::unordered_map<std::wstring, Materialx>;
using LightPointMap = std::unordered_map<std::wstring, LightPoint>;
using LightDirectionalMap = std::unordered_map<std::wstring, LightDirectional>;
using LightSpotMap = std::unordered_map<std::wstring, LightSpot>;
using LightEnvironmentMap = std::unordered_map<std::wstring, LightEnvironment>;
using LightSkyMap = std::unordered_map<std::wstring, LightSky>;

}  // namespace vlr
