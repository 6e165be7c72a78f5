// The SDK objects made from one window's scene description, under the
// description's keys.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "vlr/Camera.h"
#include "vlr/CoreMaps.h"
#include "vlr/Image.h"
#include "vlr/LightDirectional.h"
#include "vlr/LightEnvironment.h"
#include "vlr/LightPoint.h"
#include "vlr/LightSky.h"
#include "vlr/LightSpot.h"
#include "vlr/MaterialNode.h"
#include "vlr/Materialx.h"
#include "vlr/Scene.h"
#include "vlr/Shape.h"

namespace vlr {

class Context;
class Contextx;
class MaterialSystem;

// Entries are added, never removed: an SDK object stays in the scene until
// the Renderer goes. The one exception is a mesh whose geometry changed,
// which is made anew under its key.
struct CoreScene {
    CoreScene(Context& context, Contextx& contextx, MaterialSystem& materialSystem);
    ~CoreScene();
    CoreScene(const CoreScene&) = delete;
    CoreScene& operator=(const CoreScene&) = delete;

    // The owning Renderer's; not owned.
    Context* context;
    Contextx* contextx;
    MaterialSystem* materialSystem;

    Scene scene;
    Camera camera;
    ShapeMap shapes;
    MaterialNodeMap materialNodes;
    MaterialxMap materialxNodes;
    LightPointMap lightsPoint;
    LightDirectionalMap lightsDirectional;
    LightSpotMap lightsSpot;
    LightEnvironmentMap lightsEnvironment;
    ImageMap images;
    LightSkyMap lightsSky;
    // geometryFingerprint of the arrays each mesh in shapes was made from.
    std::unordered_map<std::wstring, std::uint64_t> shapeGeometry;
};

}  // namespace vlr
