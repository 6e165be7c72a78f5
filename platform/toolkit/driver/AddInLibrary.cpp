#include "creo_host/AddInLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

#include "creo_host/Commands.h"

#include "protk/ProToolkitDll.h"

namespace creo_host {

namespace {

std::string loaderError()
{
    const char* message = dlerror();
    return message ? message : "unknown loader error";
}

}  // namespace

AddInLibrary::AddInLibrary(const std::string& path)
    // The file itself: a name without a slash would make dlopen search the
    // library path (RUNPATH, LD_LIBRARY_PATH, the system's folders) instead
    // of the working folder. Kept mapped after dlclose: the add-in's objects
    // (log sinks among them) stay referenced by shared libraries until the
    // process ends.
    : m_handle(dlopen(std::filesystem::absolute(path).c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE))
{
    if (!m_handle) throw std::runtime_error("Can't load add-in " + path + ": " + loaderError());
    // The add-in's message file, icons and ribbon file are installed beside
    // it: that is the text directory the host's registration names. Beside
    // the file loaded, where a link to it leads.
    std::error_code error;
    const std::filesystem::path loaded = std::filesystem::canonical(path, error);
    setTextDirectory((error ? std::filesystem::absolute(path) : loaded).parent_path());
}

AddInLibrary::~AddInLibrary()
{
    dlclose(m_handle);
}

int AddInLibrary::initialize(const std::vector<std::string>& arguments)
{
    using Initialize = decltype(&user_initialize_plus);
    const auto initializeEntry = reinterpret_cast<Initialize>(symbol("user_initialize_plus"));

    std::vector<std::string> storage = arguments;
    std::vector<char*> argv;
    for (std::string& argument : storage) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::string version = "stand-in";
    std::string build = "0";
    wchar_t errorText[PRO_TK_ERROR_TEXT_SIZE] = {};
    return initializeEntry(static_cast<int>(storage.size()), argv.data(), version.c_str(), build.c_str(),
                           errorText);
}

void AddInLibrary::terminate()
{
    using Terminate = decltype(&user_terminate_plus);
    reinterpret_cast<Terminate>(symbol("user_terminate_plus"))();
}

void* AddInLibrary::symbol(const std::string& name) const
{
    dlerror();
    void* address = dlsym(m_handle, name.c_str());
    if (!address) throw std::runtime_error("Missing symbol " + name + ": " + loaderError());
    return address;
}

}  // namespace creo_host
