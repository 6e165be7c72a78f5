// A mesh placed in the world: immutable geometry, a transform, visibility
// and a material (a material node or an uber material; the latest wins).
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "MaterialNode.h"
#include "Object.h"
#include "UberMaterial.h"
#include "trace/TraceScene.h"

namespace vlrsdk {

class Scene;

class Shape : public Object {
public:
    Shape(std::shared_ptr<ContextLock> lock, trace::MeshPtr mesh);

    void setTransform(const trace::Matrix& rows) { m_transform = rows; }
    void setVisible(bool visible) { m_visible = visible; }
    void setMaterial(std::shared_ptr<MaterialNode> node);
    void setMaterial(std::shared_ptr<UberMaterial> material);

    // What a render pass sees of this shape.
    trace::Instance instance() const;

    // The scenes the shape was attached to, so that deleting its handle can
    // detach it from each: a mesh the caller gave up must not stay in a
    // scene (with its acceleration structure) for the scene's life. Under
    // the context lock.
    void noteAttachedTo(const std::shared_ptr<Scene>& scene) { m_scenes.push_back(scene); }
    std::vector<std::shared_ptr<Scene>> attachedScenes() const;

private:
    trace::MeshPtr m_mesh;
    uint64_t m_geometryVersion;
    trace::Matrix m_transform;
    bool m_visible = true;
    std::shared_ptr<MaterialNode> m_node;
    std::shared_ptr<UberMaterial> m_uberMaterial;
    std::vector<std::weak_ptr<Scene>> m_scenes;
};

}  // namespace vlrsdk
