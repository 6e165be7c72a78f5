/*
 * Answers the add-in's appearance and surface property queries from the host's appearance store.
 * Each entry point wraps its work in hostCall with its name and arguments, and the lambda first
 * looks up the handle, then works on a copy of the record. Scalar, triple and text outputs go
 * through put, putTriple and copyText, and list outputs are created through the host's array
 * table. Texture and bump queries share putPlacement for the fields that both placements hold.
 */
#include <algorithm>
#include <string>

#include "appearances/AppearanceStore.h"
#include "call/HostCall.h"
#include "call/HostOutputs.h"
#include "protk/ProAppearance.h"

using protk::copyText;
using protk::host;
using protk::hostCall;
using protk::put;
using protk::putTriple;
using protk::TexturePlacement;

namespace {

void putPair(double* output, const double (&values)[2])
{
    // A null output is skipped, so callers may leave out scale or offset.
    if (output) std::copy_n(values, 2, output);
}

ProError putPlacement(const TexturePlacement& placement, int* kind, int* placementKind, double* scale,
                      double* offset, wchar_t* path)
{
    put(kind, placement.values.kind);
    put(placementKind, placement.values.placement);
    putPair(scale, placement.values.scale);
    putPair(offset, placement.values.offset);
    // Path text is bounded by PRO_AR_TEXT_SIZE, matching the declared size of the path parameters.
    copyText(placement.path, path, PRO_AR_TEXT_SIZE);
    // Always succeeds; it returns a status so the texture queries can return its result directly.
    return PRO_TK_NO_ERROR;
}

}  // namespace

extern "C" ProError ProSurfpropAppearanceGet(ProSurfaceProperties surfaceProperties,
                                             ProAppearance* appearance)
{
    return hostCall(
        "ProSurfpropAppearanceGet",
        [&]() -> ProError {
            // The lookup happens before the output check, so an unknown handle and a null output
            // both give bad input.
            const auto record = host().appearances().surfaceProperties(surfaceProperties);
            if (!record || !appearance) return PRO_TK_BAD_INPUTS;
            // A surface property record with no appearance handle is reported as not found rather
            // than bad input.
            if (!record->appearance) return PRO_TK_E_NOT_FOUND;
            *appearance = record->appearance;
            return PRO_TK_NO_ERROR;
        },
        surfaceProperties, appearance);
}

extern "C" ProError ProARBasicAppearanceParametersGet(
    ProAppearance appearance, double* ambient, double color[3], double* diffuse, double highlightColor[3],
    double* shininess, double* highlight, double* reflection, double* transparency, int* advanced,
    wchar_t name[PRO_AR_TEXT_SIZE], wchar_t label[PRO_AR_TEXT_SIZE], wchar_t description[PRO_AR_TEXT_SIZE],
    wchar_t keywords[PRO_AR_TEXT_SIZE])
{
    return hostCall(
        "ProARBasicAppearanceParametersGet",
        [&]() -> ProError {
            // An unknown appearance handle is refused as bad input before any output is written.
            const auto record = host().appearances().appearance(appearance);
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
            put(advanced, basic.advanced);
            copyText(record->name, name, PRO_AR_TEXT_SIZE);
            copyText(record->label, label, PRO_AR_TEXT_SIZE);
            copyText(record->description, description, PRO_AR_TEXT_SIZE);
            copyText(record->keywords, keywords, PRO_AR_TEXT_SIZE);
            return PRO_TK_NO_ERROR;
        },
        appearance, ambient, color, diffuse, highlightColor, shininess, highlight, reflection, transparency,
        advanced, name, label, description, keywords);
}

extern "C" ProError ProARAdvancedAppearanceParametersGet(ProAppearance appearance, int* flag, void** reserved,
                                                         ProARAdvancedParameter** parameters)
{
    return hostCall(
        "ProARAdvancedAppearanceParametersGet",
        [&]() -> ProError {
            const auto record = host().appearances().appearance(appearance);
            if (!record) return PRO_TK_BAD_INPUTS;
            put(flag, record->advancedFlag);
            put(reserved, static_cast<void*>(nullptr));
            // Parameters are optional: without a parameters pointer, the flag and reserved outputs
            // are still filled. Otherwise the new array holds a copy of the record's parameters,
            // sized by their count.
            if (parameters) {
                *parameters = static_cast<ProARAdvancedParameter*>(host().arrays().create(
                    record->parameters.data(), sizeof(ProARAdvancedParameter), record->parameters.size()));
            }
            return PRO_TK_NO_ERROR;
        },
        appearance, flag, reserved, parameters);
}

extern "C" ProError ProAppearanceTextureTypesGet(ProAppearance appearance, int** types)
{
    return hostCall(
        "ProAppearanceTextureTypesGet",
        [&]() -> ProError {
            const auto record = host().appearances().appearance(appearance);
            // Here types is required. A record that does not list textures gives a null pointer
            // rather than an array, so callers can tell that case from an empty list.
            if (!record || !types) return PRO_TK_BAD_INPUTS;
            *types = record->listsTextures
                         ? static_cast<int*>(host().arrays().create(record->textureTypes.data(), sizeof(int),
                                                                    record->textureTypes.size()))
                         : nullptr;
            return PRO_TK_NO_ERROR;
        },
        appearance, types);
}

extern "C" ProError ProSurfpropTexturePropertiesGet2(ProSurfaceProperties surfaceProperties, int* kind,
                                                     int* placement, double scale[2], double offset[2],
                                                     wchar_t path[PRO_AR_TEXT_SIZE])
{
    return hostCall(
        "ProSurfpropTexturePropertiesGet2",
        [&]() -> ProError {
            const auto record = host().appearances().surfaceProperties(surfaceProperties);
            if (!record) return PRO_TK_BAD_INPUTS;
            // Surface properties without a color texture report not found, and the outputs are
            // left untouched.
            if (!record->colorTexture) return PRO_TK_E_NOT_FOUND;
            return putPlacement(*record->colorTexture, kind, placement, scale, offset, path);
        },
        surfaceProperties, kind, placement, scale, offset, path);
}

extern "C" ProError ProSurfpropBumpPropertiesGet2(ProSurfaceProperties surfaceProperties, int* kind,
                                                  int* placement, double scale[2], double offset[2],
                                                  double* angle, double* height,
                                                  wchar_t path[PRO_AR_TEXT_SIZE])
{
    return hostCall(
        "ProSurfpropBumpPropertiesGet2",
        [&]() -> ProError {
            const auto record = host().appearances().surfaceProperties(surfaceProperties);
            if (!record) return PRO_TK_BAD_INPUTS;
            if (!record->bumpTexture) return PRO_TK_E_NOT_FOUND;
            // Bump angle and height are written before the shared placement fields, and only when
            // a bump texture exists.
            put(angle, record->bumpTexture->values.angle);
            put(height, record->bumpTexture->values.height);
            return putPlacement(*record->bumpTexture, kind, placement, scale, offset, path);
        },
        surfaceProperties, kind, placement, scale, offset, angle, height, path);
}
