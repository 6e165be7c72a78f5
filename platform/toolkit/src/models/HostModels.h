// The models the headless host has loaded, one record per name: the same
// part used twice in an assembly is one model, as in the host. Handles are
// the addresses of the records; a stale or foreign handle is refused.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "protk/ProSelection.h"

struct ProMdlObject {
    std::wstring name;
};

namespace protk {

class HostModels {
public:
    // The model of that name, made on first use.
    ProMdl model(const std::wstring& name);
    bool hasModel(ProMdl model);
    std::optional<std::wstring> name(ProMdl model);

    void reset();

private:
    std::mutex m_mutex;
    std::map<std::wstring, std::unique_ptr<ProMdlObject>> m_models;
};

}  // namespace protk
