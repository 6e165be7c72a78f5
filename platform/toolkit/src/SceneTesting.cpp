/*
 * Test-only entry points that add lights to the scene state and set a renderer's camera
 * projection; they are not logged and take no injected failures.
 */
#include <cwchar>

#include "SceneState.h"
#include "protk/ProSceneTesting.h"

using protk::HostLight;
using protk::SceneState;

extern "C" ProError ProTestLightCreate(const ProTestLight* light, ProARLight* handle)
{
    if (!light || !handle) return PRO_TK_BAD_INPUTS;
    HostLight record;
    record.values = *light;
    record.name = light->name ? light->name : L"";
    record.hdriPath = light->hdriPath ? light->hdriPath : L"";
    // The record keeps its own copies of the texts, so the copied values must not hold on to the
    // caller's pointers.
    record.values.name = nullptr;
    record.values.hdriPath = nullptr;
    // Each length must leave room for the terminator: a name of exactly PRO_AR_LIGHT_NAME_SIZE
    // characters is refused.
    if (record.name.size() >= PRO_AR_LIGHT_NAME_SIZE || record.hdriPath.size() >= PRO_AR_PATH_SIZE)
        return PRO_TK_TEXT_TOO_LONG;
    *handle = SceneState::instance().addLight(std::move(record));
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProTestCameraSet(void* renderer, int projectionType)
{
    if (!renderer) return PRO_TK_BAD_INPUTS;
    SceneState::instance().setProjection(renderer, projectionType);
    return PRO_TK_NO_ERROR;
}
