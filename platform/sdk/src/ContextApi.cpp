// Plug-ins, contexts, context parameters and rendering.
#include <algorithm>
#include <cstring>
#include <exception>
#include <new>

#include "ApiCall.h"
#include "Context.h"
#include "DeviceTable.h"
#include "FrameBuffer.h"
#include "PluginTable.h"
#include "Scene.h"
#include "vlrsdk/vlr.h"

using namespace vlrsdk;
using api::apiCall;

namespace {

// The process-wide registry every entry point uses to turn a handle into an object of the expected
// kind.
Registry& registry()
{
    return Registry::instance();
}

// The single device a context is made for: exactly one device bit, which
// the stand-in must offer.
unsigned deviceOf(unsigned creationFlags)
{
    require(creationFlags != 0, VLR_ERROR_INVALID_PARAMETER, "no device requested");
    // isOffered requires the whole mask to equal one table flag. So 0x10 alone passes while the
    // default CPU offering is in place, but 0x11 is refused as unsupported even though 0x10 is
    // offered. Zero fails just before as an invalid parameter.
    require(DeviceTable::instance().isOffered(creationFlags), VLR_ERROR_UNSUPPORTED,
            "not one available device");
    return creationFlags;
}

}  // namespace

extern "C" {

int vlrRegisterPlugin(const char* libraryName)
{
    return apiCall<-1>(
        "vlrRegisterPlugin",
        [&] { return libraryName ? PluginTable::instance().registerPlugin(libraryName) : -1; }, libraryName);
}

int vlrCreateContext(int apiVersion, const int* pluginIds, size_t pluginCount, unsigned creationFlags,
                     const void* properties, const char* cachePath, vlr_context* outContext)
{
    return apiCall(
        "vlrCreateContext",
        [&] {
            // The output pointer is checked before the version, the plug-in list and the flags.
            api::requireOut(outContext);
            require(apiVersion == VLR_API_VERSION, VLR_ERROR_INVALID_API_VERSION, "unsupported API version");
            require(pluginIds != nullptr, VLR_ERROR_NULLPTR, "null plug-in list");
            require(pluginCount > 0, VLR_ERROR_INVALID_PARAMETER, "no plug-in");
            // The ids are copied, so the caller's array need not outlive the call. Each id must be
            // registered, and repeated ids are not refused.
            std::vector<int> ids(pluginIds, pluginIds + pluginCount);
            for (const int id : ids) {
                require(PluginTable::instance().isRegistered(id), VLR_ERROR_INVALID_PARAMETER,
                        "plug-in not registered");
            }
            // The device is checked after the plug-ins, so a bad plug-in id is reported ahead of
            // an unsupported device.
            const unsigned device = deviceOf(creationFlags);
            // The new context makes its own ContextLock in its constructor, so it never shares a
            // lock with another context.
            api::publish(std::make_shared<Context>(device, std::move(ids)), outContext);
        },
        api::Hex{unsigned(apiVersion)}, api::IntList{pluginIds, pluginCount}, pluginCount,
        api::Hex{creationFlags}, properties, cachePath, outContext);
}

int vlrContextSetActivePlugin(vlr_context context, int pluginId)
{
    return apiCall(
        "vlrContextSetActivePlugin",
        [&] {
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            ctx->setActivePlugin(pluginId);
        },
        context, pluginId);
}

int vlrContextGetInfo(vlr_context context, unsigned info, size_t size, void* data, size_t* sizeRet)
{
    return apiCall(
        "vlrContextGetInfo",
        [&] {
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            const std::string text =
                info == VLR_CONTEXT_LAST_ERROR_MESSAGE ? ctx->lastFailure() : Context::info(info);
            // Without a data buffer only the length is reported, and that length excludes the NUL.
            size_t bytes = text.size();
            if (data) {
                // The text, then its terminating NUL when it fits.
                bytes = std::min(size, text.size());
                std::memcpy(data, text.data(), bytes);
                // For the text "CPU" with size 8, three bytes and a NUL are written and 4 is
                // reported. With size 3, three bytes are written with no NUL and 3 is reported.
                // With size 2 the text is cut to 2 bytes.
                if (size > text.size()) static_cast<char*>(data)[bytes++] = '\0';
            }
            if (sizeRet) *sizeRet = bytes;
        },
        context, api::Hex{info}, size, static_cast<const void*>(data), sizeRet);
}

int vlrContextSetParameter1u(vlr_context context, const char* name, unsigned value)
{
    return apiCall(
        "vlrContextSetParameter1u",
        [&] {
            // The name is checked before the handle is looked up, so a null name wins over a bad
            // handle.
            api::requireName(name);
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            ctx->setParameter(name, value);
        },
        context, name, value);
}

int vlrContextSetParameter1f(vlr_context context, const char* name, float value)
{
    return apiCall(
        "vlrContextSetParameter1f",
        [&] {
            api::requireName(name);
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            ctx->setParameter(name, value);
        },
        context, name, value);
}

int vlrContextSetScene(vlr_context context, vlr_scene scene)
{
    return apiCall(
        "vlrContextSetScene",
        [&] {
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            // A null scene handle detaches the scene. A non-null one must belong to this context,
            // and that is checked before the context lock is taken.
            auto sceneObject = registry().getOrNull<Scene>(scene, ObjectKind::Scene);
            if (sceneObject) requireSameContext(*ctx, *sceneObject);
            auto guard = ctx->lock();
            ctx->setScene(std::move(sceneObject));
        },
        context, scene);
}

int vlrContextSetAOV(vlr_context context, unsigned aov, vlr_framebuffer frameBuffer)
{
    return apiCall(
        "vlrContextSetAOV",
        [&] {
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto output = registry().getOrNull<FrameBuffer>(frameBuffer, ObjectKind::FrameBuffer);
            // A null frame buffer detaches the output, but setOutput still refuses any output
            // number other than the colour one.
            if (output) requireSameContext(*ctx, *output);
            auto guard = ctx->lock();
            ctx->setOutput(aov, std::move(output));
        },
        context, aov, frameBuffer);
}

int vlrContextRender(vlr_context context)
{
    return apiCall(
        "vlrContextRender",
        [&] {
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto guard = ctx->lock();
            // The status names the kind of failure; the words say what failed.
            try {
                // Cleared first so that a successful render leaves the message empty, and a failed
                // one describes only this call.
                ctx->noteFailure({});
                ctx->render();
            } catch (const std::bad_alloc&) {
                // An allocation failure keeps the message empty.
                throw;  // its status says all
            } catch (const std::exception& error) {
                // Other standard exceptions leave their what() text for
                // VLR_CONTEXT_LAST_ERROR_MESSAGE. Throws of non-standard types pass through both
                // handlers and leave the message empty.
                ctx->noteFailure(error.what());
                throw;
            }
        },
        context);
}

int vlrContextResolveFrameBuffer(vlr_context context, vlr_framebuffer source, vlr_framebuffer destination,
                                 int displayReady)
{
    return apiCall(
        "vlrContextResolveFrameBuffer",
        [&] {
            auto ctx = registry().get<Context>(context, ObjectKind::Context);
            auto from = registry().get<FrameBuffer>(source, ObjectKind::FrameBuffer);
            auto to = registry().get<FrameBuffer>(destination, ObjectKind::FrameBuffer);
            // Both buffers must belong to this context; the size check happens inside
            // Context::resolve under the lock.
            requireSameContext(*ctx, *from);
            requireSameContext(*ctx, *to);
            auto guard = ctx->lock();
            Context::resolve(*from, *to, displayReady != 0);
        },
        context, source, destination, displayReady);
}

}  // extern "C"
