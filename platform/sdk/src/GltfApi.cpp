// The glTF exporter's entry point.
#include <vector>

#include "ApiCall.h"
#include "Context.h"
#include "GltfExporter.h"
#include "MaterialSystem.h"
#include "Scene.h"
#include "UberContext.h"
#include "vlrsdk/vlr_gltf.h"

using namespace vlrsdk;
using api::apiCall;

extern "C" {

int vlrExportToGLTF(const char* path, vlr_context context, vlr_material_system materialSystem,
                    vlrx_context uberContext, const vlr_scene* scenes, size_t sceneCount, unsigned flags)
{
    return apiCall(
        "vlrExportToGLTF",
        [&] {
            Registry& registry = Registry::instance();
            require(path != nullptr, VLR_ERROR_NULLPTR, "null path");
            require(scenes != nullptr, VLR_ERROR_NULLPTR, "null scene list");
            require(sceneCount > 0, VLR_ERROR_INVALID_PARAMETER, "no scene");
            auto ctx = registry.get<Context>(context, ObjectKind::Context);
            // The material system and support context only have to belong
            // to the context: materials are reached through the shapes.
            if (auto system =
                    registry.getOrNull<MaterialSystem>(materialSystem, ObjectKind::MaterialSystem)) {
                requireSameContext(*ctx, *system);
            }
            if (auto support = registry.getOrNull<UberContext>(uberContext, ObjectKind::UberContext)) {
                requireSameContext(*ctx, *support);
            }
            std::vector<trace::SceneSnapshot> snapshots;
            {
                // Snapshots share the immutable meshes, materials and
                // images, so the files are written without the lock.
                auto guard = ctx->lock();
                for (size_t i = 0; i < sceneCount; ++i) {
                    auto scene = registry.get<Scene>(scenes[i], ObjectKind::Scene);
                    requireSameContext(*ctx, *scene);
                    snapshots.push_back(scene->snapshot());
                }
            }
            GltfExporter exporter;
            for (const trace::SceneSnapshot& snapshot : snapshots) exporter.addScene(snapshot);
            exporter.write(path);
        },
        path, context, materialSystem, uberContext, api::HandleList{scenes, sceneCount}, sceneCount,
        api::Hex{flags});
}

}  // extern "C"
