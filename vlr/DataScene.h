// The add-in's own picture of one host window's scene, independent of the
// renderer: camera, shapes, materials, images, lights and the unit scale.
// Entries are added or overwritten, never removed.
#pragma once

#include <string>
#include <unordered_map>

#include "vlr/DataCamera.h"
#include "vlr/DataImage.h"
#include "vlr/DataLightDirectional.h"
#include "vlr/DataLightEnvironment.h"
#include "vlr/DataLightPoint.h"
#include "vlr/DataLightSky.h"
#include "vlr/DataLightSpot.h"
#include "vlr/DataMaterialNode.h"
#include "vlr/DataMaterialx.h"
#include "vlr/DataShape.h"

namespace vlr {

struct DataScene {
    DataCamera camera;
    std::unordered_map<std::wstring, DataImage> images;                // by file path
    std::unordered_map<std::wstring, DataShape> shapes;                // by model or mesh key
    std::unordered_map<std::wstring, DataMaterialx> materialxNodes;    // by material id
    std::unordered_map<std::wstring, DataMaterialNode> materialNodes;  // by node name
    std::unordered_map<std::wstring, DataLightPoint> lightsPoint;
    std::unordered_map<std::wstring, DataLightDirectional> lightsDirectional;
    std::unordered_map<std::wstring, DataLightSpot> lightsSpot;
    std::unordered_map<std::wstring, DataLightEnvironment> lightsEnvironment;
    std::unordered_map<std::wstring, DataLightSky> lightsSky;
    // Host model units to renderer units.
    double scale = 0.001;

    // Gives every non-empty texture path of every uber material its image,
    // image-texture node and parameter link.
    void convertTextureOverrides();
};

}  // namespace vlr
