/*
 * Implements the selection entry points over host().selection(). Environments are allocated and
 * freed as handles. ProSelect plays back queued user answers as surface picks. The pick handles it
 * returns can be read back until the next selection replaces them.
 */
#include <cstring>
#include <vector>

#include "call/HostCall.h"
#include "protk/ProSelection.h"

using protk::host;
using protk::hostCall;

extern "C" ProError ProSelectionEnvAlloc(ProSelectionEnvOption* options, int count,
                                         ProSelectionEnv* environment)
{
    return hostCall(
        "ProSelectionEnvAlloc",
        [&]() -> ProError {
            // A count of zero needs no options array and gives an empty environment.
            if (!environment || count < 0 || (count > 0 && !options)) return PRO_TK_BAD_INPUTS;
            // Copied, so the caller's array need not outlive the call.
            std::vector<ProSelectionEnvOption> list(options, options + count);
            *environment = host().selection().allocEnvironment(std::move(list));
            return PRO_TK_NO_ERROR;
        },
        options, count, environment);
}

extern "C" ProError ProSelectionEnvFree(ProSelectionEnv environment)
{
    return hostCall(
        "ProSelectionEnvFree",
        [&] { return host().selection().freeEnvironment(environment) ? PRO_TK_NO_ERROR : PRO_TK_BAD_INPUTS; },
        environment);
}

extern "C" ProError ProSelect(const char* type, int maxCount, ProSelection* initial, const void* filters,
                              ProSelectionEnv environment, void* appData, ProSelection** selections,
                              int* count)
{
    return hostCall(
        "ProSelect",
        [&]() -> ProError {
            protk::SurfaceSelection& selection = host().selection();
            // Only surface selection is served. maxCount -1 means no limit, while 0 and anything
            // below -1 are refused. A null environment is allowed.
            if (!type || std::strcmp(type, "surface") != 0 || !selections || !count || maxCount == 0 ||
                maxCount < -1 || (environment && !selection.hasEnvironment(environment)))
                return PRO_TK_BAD_INPUTS;
            // Runs before the answer is taken, so an answer that the action queues is the one this
            // call uses.
            selection.runAction();
            protk::SurfaceSelection::Answer answer;
            // Nothing scripted: a real user would be left waiting.
            if (!selection.take(answer)) return PRO_TK_E_DEADLOCK;
            // On cancel the outputs are left untouched.
            if (answer.cancel) return PRO_TK_USER_CANCEL;
            std::vector<ProAsmitem> picks = std::move(answer.picks);
            // E.g. three picks with maxCount 2 keep the first two; with -1 all three stay.
            if (maxCount > 0 && picks.size() > static_cast<std::size_t>(maxCount)) picks.resize(maxCount);
            *selections = selection.select(picks);
            *count = static_cast<int>(picks.size());
            return PRO_TK_NO_ERROR;
        },
        type, maxCount, initial, filters, environment, appData, selections, count);
}

extern "C" ProError ProSelectionModelitemGet(ProSelection selection, ProModelitem* item)
{
    return hostCall(
        "ProSelectionModelitemGet",
        [&]() -> ProError {
            const auto record = host().selection().selection(selection);
            // Only handles from the last ProSelect are found; older ones are refused.
            if (!record || !item) return PRO_TK_BAD_INPUTS;
            *item = record->item;
            return PRO_TK_NO_ERROR;
        },
        selection, item);
}

extern "C" ProError ProSelectionAsmcomppathGet(ProSelection selection, ProAsmcomppath* path)
{
    return hostCall(
        "ProSelectionAsmcomppathGet",
        [&]() -> ProError {
            const auto record = host().selection().selection(selection);
            if (!record || !path) return PRO_TK_BAD_INPUTS;
            *path = record->path;
            return PRO_TK_NO_ERROR;
        },
        selection, path);
}

extern "C" ProError ProAsmcompAsmitemInit(ProMdl owner, int id, int type, void* area, ProAsmcomppath* path,
                                          ProAsmitem* item)
{
    return hostCall(
        "ProAsmcompAsmitemInit",
        [&]() -> ProError {
            // The same item checks as the visible-appearance calls, without the side.
            if (!path || !item || !host().models().hasModel(owner) || path->table_num < 0 ||
                path->table_num > PRO_MAX_ASSEM_LEVEL ||
                (path->table_num > 0 && !host().models().hasModel(path->owner)))
                return PRO_TK_BAD_INPUTS;
            *item = ProAsmitem{type, id, owner, *path};
            return PRO_TK_NO_ERROR;
        },
        owner, id, type, area, path, item);
}
