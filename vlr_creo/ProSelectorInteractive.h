// One interactive selection of surfaces in the host's current window: the
// constructor blocks while the user picks, and the picks stay the host's.
#pragma once

#include <vector>

#include "protk/ProSelection.h"

namespace vlr_creo {

class ProSelectorInteractive {
public:
    // Throws CreoException when the selection fails or the user cancels it.
    ProSelectorInteractive();
    ProSelectorInteractive(const ProSelectorInteractive&) = delete;
    ProSelectorInteractive& operator=(const ProSelectorInteractive&) = delete;

    int size() const { return m_arraySize; }
    ProSelection at(int index) const;

private:
    ProSelection* m_selectionArray = nullptr;
    int m_arraySize = 0;
};

// A host selection environment from the options; the list is emptied.
ProSelectionEnv allocSelectionEnvironment(std::vector<ProSelectionEnvOption>& options);
void freeSelectionEnvironment(ProSelectionEnv environment);

}  // namespace vlr_creo
