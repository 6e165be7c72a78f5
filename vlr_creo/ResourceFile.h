// The files the host reads for the add-in at start-up from the add-in's
// text folder: the ribbon file, the message file and the icons. The host
// tells a fault in one of them only by a status; a record of the status's
// name alone leaves the user guessing which of the four files is at fault.
#pragma once

#include <string>

namespace vlr_creo {

enum class ResourceFile { Ribbon, Messages, Icon };

// For any status but 0: logs an error record that names the file and says
// what the status means for a file of that kind (with the status's number
// where the host has no name for it), then throws CreoException with the
// status. `keys`: the message file's keys looked up, named when the file
// lacks one of them.
void checkResourceFileStatus(int status, ResourceFile kind, const std::string& file,
                             const std::string& keys = std::string());

}  // namespace vlr_creo
