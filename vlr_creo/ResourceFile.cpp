#include "vlr_creo/ResourceFile.h"

#include "protk/ProToolkit.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"

namespace vlr_creo {

namespace {

const char* kindName(ResourceFile kind)
{
    switch (kind) {
    case ResourceFile::Ribbon: return "ribbon file";
    case ResourceFile::Messages: return "message file";
    case ResourceFile::Icon: return "icon file";
    }
    return "file";
}

// What the host's status says about a file of this kind; empty where it
// says nothing more than its name.
std::string reason(int status, ResourceFile kind, const std::string& keys)
{
    switch (status) {
    case PRO_TK_CANT_OPEN: return "the host cannot read it (missing, not a regular file, or too large)";
    case PRO_TK_INVALID_FILE:
        if (kind == ResourceFile::Ribbon) return "it is not a valid ribbon definition";
        if (kind == ResourceFile::Messages)
            return "a line in it is neither a \"KEY = TEXT\" entry nor a comment";
        return "it is not a PNG image";
    case PRO_TK_MSG_NOT_FOUND: return "it has no text for " + keys;
    case PRO_TK_E_NOT_FOUND:
        if (kind == ResourceFile::Ribbon) return "it places a command the add-in did not register";
        if (kind == ResourceFile::Icon) return "there is no such file";
        return std::string();
    default: return std::string();
    }
}

}  // namespace

void checkResourceFileStatus(int status, ResourceFile kind, const std::string& file, const std::string& keys)
{
    if (status == PRO_TK_NO_ERROR) return;
    const std::string why = reason(status, kind, keys);
    // The failure's own record, the status's name, follows at the boundary;
    // the status alone does not name the file.
    const std::string name = ProToolkitErrorName(status);
    logError(std::string("Can't load the ") + kindName(kind) + " \"" + file +
             "\" from the add-in's text folder" + (why.empty() ? "" : ": " + why) +
             (name.empty() ? " (status " + std::to_string(status) + ")" : ""));
    throw CreoException(status);
}

}  // namespace vlr_creo
