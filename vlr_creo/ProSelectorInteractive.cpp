/*
 * Runs one interactive surface selection inside a selection environment made only for it. The
 * constructor allocates the environment, lets the user pick, and frees the environment on both the
 * success path and the failure path. Afterwards, at hands out the host's picks by index.
 */
#include "vlr_creo/ProSelectorInteractive.h"

#include "vlr/Assert.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"

namespace vlr_creo {

namespace {

// The host's option that lets the user finish a selection of any size.
constexpr ProSelectionEnvOption kSelectionOption{50, 1};

}  // namespace

ProSelectionEnv allocSelectionEnvironment(std::vector<ProSelectionEnvOption>& options)
{
    ProSelectionEnv environment = nullptr;
    // The list is cleared only after allocation succeeded; when checkProStatus throws first, the
    // caller's options keep their entries.
    checkProStatus(ProSelectionEnvAlloc(options.data(), static_cast<int>(options.size()), &environment));
    options.clear();
    return environment;
}

void freeSelectionEnvironment(ProSelectionEnv environment)
{
    checkProStatus(ProSelectionEnvFree(environment));
}

ProSelectorInteractive::ProSelectorInteractive()
{
    std::vector<ProSelectionEnvOption> options{kSelectionOption};
    const ProSelectionEnv environment = allocSelectionEnvironment(options);
    try {
        checkProStatus(ProSelect("surface", -1, nullptr, nullptr, environment, nullptr, &m_selectionArray,
                                 &m_arraySize));
    } catch (...) {
        // The selection's own failure is the one to report.
        if (ProSelectionEnvFree(environment) != 0) logError("Can't free the selection environment");
        // The environment was already freed with a call that cannot throw, so the rethrown
        // exception is still the selection's.
        throw;
    }
    freeSelectionEnvironment(environment);
}

ProSelection ProSelectorInteractive::at(int index) const
{
    VLR_ASSERT(m_selectionArray);
    // Callers must keep index within 0 to size() - 1; the assertion checks only the upper bound.
    VLR_ASSERT(index < m_arraySize);
    return m_selectionArray[index];
}

}  // namespace vlr_creo
