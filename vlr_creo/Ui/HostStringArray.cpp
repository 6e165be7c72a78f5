#include "vlr_creo/Ui/HostStringArray.h"

#include "protk/ProUI.h"
#include "vlr/Assert.h"
#include "vlr_creo/Log.h"

namespace vlr_creo::Ui {

HostStringArray::~HostStringArray()
{
    if (!m_array) return;
    const int status = ProStringarrayFree(m_array, m_count);
    if (status == PRO_TK_NO_ERROR) return;
    try {
        logError(std::string("Can't free a host string array: ") + ProToolkitErrorName(status));
    } catch (...) {
        // Out of memory for the record: nothing more to do in a destructor.
    }
}

std::string HostStringArray::at(std::size_t index) const
{
    VLR_ASSERT(index < size());
    const char* entry = m_array[index];
    return entry ? std::string(entry) : std::string();
}

}  // namespace vlr_creo::Ui
