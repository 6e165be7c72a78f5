/*
 * Redirects standard output into an anonymous memory file from construction until restore. finish
 * then reads back up to kLargestCapture bytes. If creating the memory file or duplicating the
 * descriptor fails, output is left as it was and finish returns an empty string.
 */
#include "OutputCapture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

namespace vlr_host {

OutputCapture::OutputCapture()
{
    // Both the C++ and C buffers are flushed first, so text written earlier reaches the real
    // output rather than the capture.
    std::cout.flush();
    std::fflush(stdout);
    m_capture = memfd_create("vlr_host-startup-output", MFD_CLOEXEC);
    if (m_capture < 0) return;
    m_saved = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved < 0 || dup2(m_capture, STDOUT_FILENO) < 0) {
        if (m_saved >= 0) close(m_saved);
        close(m_capture);
        m_saved = m_capture = -1;
    }
}

OutputCapture::~OutputCapture()
{
    restore();
    if (m_capture >= 0) close(m_capture);
}

void OutputCapture::restore()
{
    if (m_saved < 0) return;
    std::cout.flush();
    std::fflush(stdout);
    dup2(m_saved, STDOUT_FILENO);
    close(m_saved);
    m_saved = -1;
}

std::string OutputCapture::finish()
{
    restore();
    std::string text;
    if (m_capture < 0) return text;
    text.resize(kLargestCapture);
    std::size_t read = 0;
    while (read < text.size()) {
        const ssize_t got =
            pread(m_capture, text.data() + read, text.size() - read, static_cast<off_t>(read));
        if (got <= 0) break;
        read += static_cast<std::size_t>(got);
    }
    text.resize(read);
    close(m_capture);
    m_capture = -1;
    return text;
}

}  // namespace vlr_host
