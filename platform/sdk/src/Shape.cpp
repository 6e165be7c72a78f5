/*
 * Gives each shape a geometry version from a process-wide counter, keeps its two material kinds
 * exclusive (each setter clears the other), and turns its state into the trace::Instance that
 * Scene::snapshot copies. Scenes are held weakly, so a shape never keeps a scene alive, and
 * attachedScenes returns only the scenes still alive.
 */
#include "Shape.h"

#include "Matrices.h"

namespace vlrsdk {

namespace {
// Relaxed order is enough because only distinct values matter, and fetch_add gives each shape its
// own value.
std::atomic<uint64_t> g_nextGeometryVersion{1};
}

Shape::Shape(std::shared_ptr<ContextLock> lock, trace::MeshPtr mesh)
    : Object(ObjectKind::Shape, std::move(lock)),
      m_mesh(std::move(mesh)),
      m_geometryVersion(g_nextGeometryVersion.fetch_add(1, std::memory_order_relaxed)),
      m_transform(identityMatrix())
{
}

void Shape::setMaterial(std::shared_ptr<MaterialNode> node)
{
    m_node = std::move(node);
    m_uberMaterial.reset();
}

void Shape::setMaterial(std::shared_ptr<UberMaterial> material)
{
    m_uberMaterial = std::move(material);
    m_node.reset();
}

trace::Instance Shape::instance() const
{
    trace::Instance instance;
    instance.id = uid();
    instance.geometryVersion = m_geometryVersion;
    instance.mesh = m_mesh;
    instance.transform = m_transform;
    instance.visible = m_visible;
    if (m_uberMaterial) {
        instance.material = m_uberMaterial->committed();
    } else if (m_node) {
        instance.material = m_node->shapeMaterial();
    }
    return instance;
}

std::vector<std::shared_ptr<Scene>> Shape::attachedScenes() const
{
    std::vector<std::shared_ptr<Scene>> scenes;
    for (const auto& scene : m_scenes)
        if (auto alive = scene.lock()) scenes.push_back(std::move(alive));
    return scenes;
}

}  // namespace vlrsdk
