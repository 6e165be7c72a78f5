// An add-in library loaded the way the host loads a TOOLKIT application:
// dlopen, then its exported start-up stubs.
#pragma once

#include <string>
#include <vector>

namespace creo_host {

class AddInLibrary {
public:
    // Loads the file at path (relative to the working folder), never one
    // found by a search. Throws std::runtime_error with the loader's message
    // when the library cannot be loaded. The directory of the file loaded
    // (where a link leads) becomes the host's text directory (see
    // Commands.h).
    explicit AddInLibrary(const std::string& path);
    ~AddInLibrary();
    AddInLibrary(const AddInLibrary&) = delete;
    AddInLibrary& operator=(const AddInLibrary&) = delete;

    // Calls user_initialize_plus with the arguments as argv (argc of them,
    // followed by a null entry), the host's version and build texts and an
    // error-text buffer; returns its result.
    int initialize(const std::vector<std::string>& arguments);
    // Calls user_terminate_plus.
    void terminate();

    // An exported symbol; throws std::runtime_error when it is missing.
    void* symbol(const std::string& name) const;

private:
    void* m_handle;
};

}  // namespace creo_host
