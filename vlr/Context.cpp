#include "vlr/Context.h"

#include <algorithm>
#include <ostream>
#include <string>

#include "vlr/FrameBuffer.h"
#include "vlr/LogRecord.h"
#include "vlr/Plugin.h"
#include "vlr/Scene.h"

namespace vlr {

namespace {

#ifdef VLR_CONTEXT_LAST_ERROR_MESSAGE
// The renderer's words on why the context's latest pass failed; empty for
// none, and where the renderer fails the query.
std::string lastErrorMessage(void* context)
{
    // Words, not a file: a longer text is cut.
    constexpr std::size_t kLongest = 4096;
    std::size_t size = 0;
    if (vlrContextGetInfo(context, VLR_CONTEXT_LAST_ERROR_MESSAGE, 0, nullptr, &size) != 0 || size == 0)
        return {};
    std::string text(std::min(size, kLongest), '\0');
    std::size_t written = 0;
    if (vlrContextGetInfo(context, VLR_CONTEXT_LAST_ERROR_MESSAGE, text.size(), text.data(), &written) != 0)
        return {};
    text.resize(std::min(written, text.size()));
    return text;
}
#endif

}  // namespace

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
    const int status = vlrContextRender(m_handle);
    if (status == 0) return;
#ifdef VLR_CONTEXT_LAST_ERROR_MESSAGE
    // The status's text stays the error's message; the renderer's words on
    // what failed go beside it.
    if (const std::string words = lastErrorMessage(m_handle); !words.empty())
        logRecord(boost::log::trivial::error,
                  [&](std::ostream& out) { out << "The render pass failed: " << words; });
#endif
    throw Error(status);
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
