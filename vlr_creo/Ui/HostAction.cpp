#include "vlr_creo/Ui/HostAction.h"

#include <exception>
#include <string>

#include "vlr_creo/Log.h"

namespace vlr_creo::Ui {

void logCurrentException() noexcept
{
    try {
        throw;
    } catch (const std::exception& exception) {
        // Host failures (CreoException) log their status name; the text is
        // written as the bytes it holds, as decoding could fail here.
        logException(exception);
    } catch (...) {
        logError(std::string("Unknown error"));
    }
}

}  // namespace vlr_creo::Ui
