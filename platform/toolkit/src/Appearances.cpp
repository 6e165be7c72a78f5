/*
 * Answers appearance queries from the records AppearanceState keeps. A surface-properties handle
 * leads to its own appearance and to its colour and bump texture placements. An appearance handle
 * leads to its basic parameters, its advanced parameters and its texture types. Each call first
 * passes its name and logged arguments to HostState::beginCall and returns any nonzero answer at
 * once. Only after that are handles looked up, and an unknown handle gives PRO_TK_BAD_INPUTS.
 * Arrays handed out to callers come from HostArrays::create.
 */
#include <algorithm>
#include <string>

#include "AppearanceState.h"
#include "HostArrays.h"
#include "HostOutputs.h"
#include "HostState.h"
#include "protk/ProAppearance.h"

using protk::AppearanceState;
using protk::callLine;
using protk::copyText;
using protk::HostArrays;
using protk::HostState;
using protk::put;
using protk::putTriple;
using protk::TexturePlacement;

namespace {

// Writes both values only when the caller gave an output, so a null scale or offset is left
// unwritten.
void putPair(double* output, const double (&values)[2])
{
    if (output) std::copy_n(values, 2, output);
}

// Output buffers are logged as pointers: their contents are not input.
const void* out(const void* pointer)
{
    // Handles go through here too, so callLine logs every argument of these calls as an address.
    return pointer;
}

// Shared by the colour and bump calls: writes one placement's kind, placement, scale, offset and
// path. The path is copied with PRO_AR_TEXT_SIZE as the buffer size. It always returns
// PRO_TK_NO_ERROR, so callers can return its result directly.
ProError putPlacement(const TexturePlacement& placement, int* kind, int* placementKind, double* scale,
                      double* offset, wchar_t* path)
{
    put(kind, placement.values.kind);
    put(placementKind, placement.values.placement);
    putPair(scale, placement.values.scale);
    putPair(offset, placement.values.offset);
    copyText(placement.path, path, PRO_AR_TEXT_SIZE);
    return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" ProError ProSurfpropAppearanceGet(ProSurfaceProperties surfaceProperties,
                                             ProAppearance* appearance)
{
    if (int injected = HostState::instance().beginCall(
            "ProSurfpropAppearanceGet",
            callLine("ProSurfpropAppearanceGet", out(surfaceProperties), out(appearance))))
        return injected;
    const auto record = AppearanceState::instance().surfaceProperties(surfaceProperties);
    // An unknown handle and a null output both give PRO_TK_BAD_INPUTS, and both are checked before
    // the record is read.
    if (!record || !appearance) return PRO_TK_BAD_INPUTS;
    // A known surface without an appearance of its own is a separate case; it returns
    // PRO_TK_E_NOT_FOUND and leaves *appearance untouched.
    if (!record->appearance) return PRO_TK_E_NOT_FOUND;
    *appearance = record->appearance;
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProARBasicAppearanceParametersGet(
    ProAppearance appearance, double* ambient, double color[3], double* diffuse, double highlightColor[3],
    double* shininess, double* highlight, double* reflection, double* transparency, int* advanced,
    wchar_t name[PRO_AR_TEXT_SIZE], wchar_t label[PRO_AR_TEXT_SIZE], wchar_t description[PRO_AR_TEXT_SIZE],
    wchar_t keywords[PRO_AR_TEXT_SIZE])
{
    if (int injected = HostState::instance().beginCall(
            "ProARBasicAppearanceParametersGet",
            callLine("ProARBasicAppearanceParametersGet", out(appearance), out(ambient), out(color),
                     out(diffuse), out(highlightColor), out(shininess), out(highlight), out(reflection),
                     out(transparency), out(advanced), out(name), out(label), out(description),
                     out(keywords))))
        return injected;
    const auto record = AppearanceState::instance().appearance(appearance);
    // Only the appearance handle is checked here; the outputs go straight to put, putTriple and
    // copyText without a check of their own.
    if (!record) return PRO_TK_BAD_INPUTS;
    const ProTestAppearanceBasic& basic = record->basic;
    put(ambient, basic.ambient);
    putTriple(color, basic.color);
    put(diffuse, basic.diffuse);
    putTriple(highlightColor, basic.highlightColor);
    put(shininess, basic.shininess);
    put(highlight, basic.highlight);
    put(reflection, basic.reflection);
    put(transparency, basic.transparency);
    // The advanced flag is read from the basic record, not from the advanced parameters that
    // ProARAdvancedAppearanceParametersGet returns.
    put(advanced, basic.advanced);
    copyText(record->name, name, PRO_AR_TEXT_SIZE);
    copyText(record->label, label, PRO_AR_TEXT_SIZE);
    copyText(record->description, description, PRO_AR_TEXT_SIZE);
    copyText(record->keywords, keywords, PRO_AR_TEXT_SIZE);
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProARAdvancedAppearanceParametersGet(ProAppearance appearance, int* flag, void** reserved,
                                                         ProARAdvancedParameter** parameters)
{
    if (int injected =
            HostState::instance().beginCall("ProARAdvancedAppearanceParametersGet",
                                            callLine("ProARAdvancedAppearanceParametersGet", out(appearance),
                                                     out(flag), out(reserved), out(parameters))))
        return injected;
    const auto record = AppearanceState::instance().appearance(appearance);
    if (!record) return PRO_TK_BAD_INPUTS;
    put(flag, record->advancedFlag);
    // The reserved output is always set to a null pointer.
    put(reserved, static_cast<void*>(nullptr));
    // The array is built from record->parameters with one ProARAdvancedParameter-sized element per
    // entry; when parameters is null, no array is created.
    if (parameters) {
        *parameters = static_cast<ProARAdvancedParameter*>(HostArrays::instance().create(
            record->parameters.data(), sizeof(ProARAdvancedParameter), record->parameters.size()));
    }
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProAppearanceTextureTypesGet(ProAppearance appearance, int** types)
{
    if (int injected = HostState::instance().beginCall(
            "ProAppearanceTextureTypesGet",
            callLine("ProAppearanceTextureTypesGet", out(appearance), out(types))))
        return injected;
    const auto record = AppearanceState::instance().appearance(appearance);
    // Unlike the parameter getters, this call needs its output and rejects a null types.
    if (!record || !types) return PRO_TK_BAD_INPUTS;
    *types = record->listsTextures
                 ? static_cast<int*>(HostArrays::instance().create(record->textureTypes.data(), sizeof(int),
                                                                   record->textureTypes.size()))
                 : nullptr;
    return PRO_TK_NO_ERROR;
}

extern "C" ProError ProSurfpropTexturePropertiesGet2(ProSurfaceProperties surfaceProperties, int* kind,
                                                     int* placement, double scale[2], double offset[2],
                                                     wchar_t path[PRO_AR_TEXT_SIZE])
{
    if (int injected = HostState::instance().beginCall(
            "ProSurfpropTexturePropertiesGet2",
            callLine("ProSurfpropTexturePropertiesGet2", out(surfaceProperties), out(kind), out(placement),
                     out(scale), out(offset), out(path))))
        return injected;
    const auto record = AppearanceState::instance().surfaceProperties(surfaceProperties);
    if (!record) return PRO_TK_BAD_INPUTS;
    // A known surface with no colour texture returns PRO_TK_E_NOT_FOUND before any output is
    // written.
    if (!record->colorTexture) return PRO_TK_E_NOT_FOUND;
    return putPlacement(*record->colorTexture, kind, placement, scale, offset, path);
}

extern "C" ProError ProSurfpropBumpPropertiesGet2(ProSurfaceProperties surfaceProperties, int* kind,
                                                  int* placement, double scale[2], double offset[2],
                                                  double* angle, double* height,
                                                  wchar_t path[PRO_AR_TEXT_SIZE])
{
    if (int injected = HostState::instance().beginCall(
            "ProSurfpropBumpPropertiesGet2",
            callLine("ProSurfpropBumpPropertiesGet2", out(surfaceProperties), out(kind), out(placement),
                     out(scale), out(offset), out(angle), out(height), out(path))))
        return injected;
    const auto record = AppearanceState::instance().surfaceProperties(surfaceProperties);
    if (!record) return PRO_TK_BAD_INPUTS;
    // As for the colour texture, a missing bump placement returns PRO_TK_E_NOT_FOUND before any
    // output is written.
    if (!record->bumpTexture) return PRO_TK_E_NOT_FOUND;
    // Angle and height exist only for bumps, so they are written here; putPlacement then fills the
    // fields shared with the colour texture.
    put(angle, record->bumpTexture->values.angle);
    put(height, record->bumpTexture->values.height);
    return putPlacement(*record->bumpTexture, kind, placement, scale, offset, path);
}
