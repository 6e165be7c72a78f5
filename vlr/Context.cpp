#include "vlr/Context.h"

#include "vlr/FrameBuffer.h"
#include "vlr/Plugin.h"
#include "vlr/Scene.h"

namespace vlr {

Context::Context(const Plugin& plugin, const char* cachePath, std::uint32_t creationFlags)
    : m_creationFlags(creationFlags)
{
    const int pluginIds[] = {plugin.id()};
    void* handle = nullptr;
    checkStatus(vlrCreateContext(VLR_API_VERSION, pluginIds, 1, creationFlags, nullptr, cachePath, &handle));
    reset(handle);
    checkStatus(vlrContextSetActivePlugin(m_handle, plugin.id()));
}

void Context::render()
{
    checkStatus(vlrContextRender(m_handle));
}

void Context::resolveFrameBuffer(FrameBuffer& source, FrameBuffer& destination)
{
    checkStatus(vlrContextResolveFrameBuffer(m_handle, source.handle(), destination.handle(), 1));
}

void Context::setAOV(FrameBuffer& frameBuffer)
{
    checkStatus(vlrContextSetAOV(m_handle, VLR_AOV_COLOR, frameBuffer.handle()));
}

void Context::detachAOV()
{
    checkStatus(vlrContextSetAOV(m_handle, VLR_AOV_COLOR, nullptr));
}

void Context::setParameter1f(const char* name, float value)
{
    checkStatus(vlrContextSetParameter1f(m_handle, name, value));
}

void Context::setParameter1u(const char* name, std::uint32_t value)
{
    checkStatus(vlrContextSetParameter1u(m_handle, name, value));
}

void Context::setScene(Scene& scene)
{
    checkStatus(vlrContextSetScene(m_handle, scene.handle()));
}

}  // namespace vlr
