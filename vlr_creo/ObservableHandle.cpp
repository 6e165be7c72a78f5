#include "vlr_creo/ObservableHandle.h"

namespace vlr_creo {

ObservableHandle::ObservableHandle(void* value) : m_value(value)
{
}

void ObservableHandle::set(void* value)
{
    if (value == m_value) return;
    void* old = m_value;
    // Stored first: the slots see the window under its new handle.
    m_value = value;
    m_changed(value, old);
}

}  // namespace vlr_creo
