/*
 * Wraps an SDK scene handle. Each method forwards to the SDK and passes the returned status to
 * checkStatus.
 */
#include "vlr/Scene.h"

#include "vlr/Camera.h"
#include "vlr/Context.h"
#include "vlr/Light.h"
#include "vlr/Shape.h"

namespace vlr {

Scene::Scene(Context& context)
{
    void* handle = nullptr;
    // The handle is handed to the base by reset only once checkStatus has accepted the creation.
    checkStatus(vlrContextCreateScene(context.handle(), &handle));
    reset(handle);
}

void Scene::attachLight(Light& light)
{
    checkStatus(vlrSceneAttachLight(m_handle, light.handle()));
}

void Scene::attachShape(Shape& shape)
{
    checkStatus(vlrSceneAttachShape(m_handle, shape.handle()));
}

void Scene::setCamera(Camera& camera)
{
    checkStatus(vlrSceneSetCamera(m_handle, camera.handle()));
}

}  // namespace vlr
