// The add-in's start-up entries, called by the TOOLKIT stubs. Nothing may
// leave them towards the host: every failure becomes a log record and a
// status. These two, the stubs and plugin are all the library exports.
#include "protk/ProToolkitDll.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/Plugin.h"

extern "C" [[gnu::visibility("default")]] int user_initialize(int argc, char** argv, const char* version,
                                                              const char* build, wchar_t* errorText)
{
    try {
        plugin.initialize(argc, argv, version, build, errorText);
        return 0;
    } catch (const vlr_creo::CreoException& exception) {
        vlr_creo::logException(exception);
        return exception.error();
    } catch (const std::exception& exception) {
        vlr_creo::logError(std::string(exception.what()));
        return -1;  // the host's PRO_TK_GENERAL_ERROR
    } catch (...) {
        vlr_creo::logError(std::string("Unknown error"));
        return -1;
    }
}

extern "C" [[gnu::visibility("default")]] void user_terminate()
{
    // Everything is released when the library is unloaded.
}
