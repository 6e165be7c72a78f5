#include "vlr/CoreScene.h"

#include "vlr/Context.h"

namespace vlr {

CoreScene::CoreScene(Context& context, Contextx& contextx, MaterialSystem& materialSystem)
    : context(&context), contextx(&contextx), materialSystem(&materialSystem), scene(context), camera(context)
{
}

// Members go in reverse order: the maps from lightsSky back to shapes, then
// the camera, then the scene.
CoreScene::~CoreScene() = default;

}  // namespace vlr
