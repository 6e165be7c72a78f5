/*
 * Wraps the SDK frame buffer calls, and checkStatus turns each nonzero status into an Error. The
 * constructor creates the buffer and hands its handle to the ContextObject base. The size and copy
 * methods both query the same data info. Saving goes through the errno-capturing write helper, so
 * a failure can be logged with its system cause before the Error is thrown.
 */
#include "vlr/FrameBuffer.h"

#include <ostream>

#include "vlr/Assert.h"
#include "vlr/Context.h"
#include "vlr/Error.h"
#include "vlr/FileWriteCall.h"
#include "vlr/LogRecord.h"
#include "vlr/Utf8.h"

namespace vlr {

FrameBuffer::FrameBuffer(Context& context, int width, int height, int numComponents, int componentType)
    : m_numComponents(numComponents), m_componentType(componentType)
{
    VLR_ASSERT(m_numComponents >= 3);
    VLR_ASSERT(m_numComponents <= 4);
    const vlr_image_format format{m_numComponents, m_componentType};
    const vlr_framebuffer_desc description{static_cast<unsigned>(width), static_cast<unsigned>(height)};
    void* handle = nullptr;
    // If creation fails, checkStatus throws before reset, so the object never adopts a handle.
    checkStatus(vlrContextCreateFrameBuffer(context.handle(), format, &description, &handle));
    reset(handle);
}

std::size_t FrameBuffer::bufferSize()
{
    std::size_t size = 0;
    // A null destination with size 0 asks the SDK only for the byte count.
    checkStatus(vlrFrameBufferGetInfo(m_handle, VLR_FRAMEBUFFER_DATA, 0, nullptr, &size));
    return size;
}

std::size_t FrameBuffer::getData(void* destination, std::size_t size)
{
    std::size_t available = 0;
    checkStatus(vlrFrameBufferGetInfo(m_handle, VLR_FRAMEBUFFER_DATA, 0, nullptr, &available));
    std::size_t written = 0;
    // The SDK fills at most `size` bytes of the destination and reports in `written` how many it
    // wrote.
    checkStatus(vlrFrameBufferGetInfo(m_handle, VLR_FRAMEBUFFER_DATA, size, destination, &written));
    return written;
}

void FrameBuffer::clear()
{
    checkStatus(vlrFrameBufferClear(m_handle));
}

void FrameBuffer::saveToFile(const std::wstring& path)
{
    const std::string narrowPath = toUtf8(path);
    const FileWriteStatus saved =
        callWritingFile([&] { return vlrFrameBufferSaveToFile(m_handle, narrowPath.c_str()); });
    if (saved.status == 0) return;
    // The status's text stays the error's message; the system's cause, which
    // tells the user what to mend, goes beside it.
    if (saved.cause != 0)
        logRecord(boost::log::trivial::error, [&](std::ostream& out) {
            out << "The renderer could not write \"" << narrowPath << "\": " << causeText(saved.cause);
        });
    // The same Error is thrown whether or not a cause was logged, so callers see one kind of
    // failure.
    throw Error(saved.status);
}

}  // namespace vlr
