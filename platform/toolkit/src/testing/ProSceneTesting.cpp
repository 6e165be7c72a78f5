/*
 * Test hooks that add light records to the simulated scene and set a renderer's projection and
 * clip distances. Each checks its inputs inside hookCall before touching host().scene().
 */
#include <cmath>
#include <cwchar>

#include "call/HostCall.h"
#include "protk_testing/ProSceneTesting.h"
#include "scene/SceneStore.h"

using protk::hookCall;
using protk::host;
using protk::HostLight;

extern "C" ProError ProTestLightCreate(const ProTestLight* light, ProARLight* handle)
{
    return hookCall([&]() -> ProError {
        if (!light || !handle) return PRO_TK_BAD_INPUTS;
        HostLight record;
        record.values = *light;
        record.name = light->name ? light->name : L"";
        record.hdriPath = light->hdriPath ? light->hdriPath : L"";
        // The name and HDRI path live in the record's own strings, so the copied pointers are
        // cleared and the caller's buffers need not outlive the call.
        record.values.name = nullptr;
        record.values.hdriPath = nullptr;
        // The limits count the terminator: a name of PRO_AR_LIGHT_NAME_SIZE - 1 characters passes
        // and one more fails, and on failure the handle is not written.
        if (record.name.size() >= PRO_AR_LIGHT_NAME_SIZE || record.hdriPath.size() >= PRO_AR_PATH_SIZE)
            return PRO_TK_TEXT_TOO_LONG;
        *handle = host().scene().addLight(std::move(record));
        return PRO_TK_NO_ERROR;
    });
}

extern "C" ProError ProTestCameraSet(void* renderer, int projectionType)
{
    return hookCall([&]() -> ProError {
        if (!renderer) return PRO_TK_BAD_INPUTS;
        host().scene().setProjection(renderer, projectionType);
        return PRO_TK_NO_ERROR;
    });
}

extern "C" ProError ProTestCameraClipSet(void* renderer, double nearClip, double farClip)
{
    return hookCall([&]() -> ProError {
        // Both distances must be finite, near must be positive and far must be strictly larger.
        // For example, 0.1 and 100 pass, while 5 and 5, or 0 and 10, fail.
        if (!renderer || !std::isfinite(nearClip) || !std::isfinite(farClip) || !(nearClip > 0.0) ||
            !(farClip > nearClip))
            return PRO_TK_BAD_INPUTS;
        host().scene().setClipDistances(renderer, {nearClip, farClip});
        return PRO_TK_NO_ERROR;
    });
}
