/*
 * Builds the exception from a host status and turns any non-zero status into one.
 */
#include "vlr_creo/CreoException.h"

#include "protk/ProToolkit.h"

namespace vlr_creo {

CreoException::CreoException(int error) : std::runtime_error(ProToolkitErrorName(error)), m_error(error)
{
}

void checkProStatus(int status)
{
    if (status != PRO_TK_NO_ERROR) throw CreoException(status);
}

}  // namespace vlr_creo
