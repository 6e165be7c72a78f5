/*
 * Reads a host appearance through the TOOLKIT and writes what it finds into a renderer material.
 * convertAppearance fetches the basic parameters and either sets four uber values from them or
 * hands over to convertAdvancedAppearance. That function walks the host's advanced parameter list
 * through convertAdvancedParameter, which maps each id to an uber parameter by way of a table.
 * convertTextures separately lists the appearance's texture types and reads each one's placement
 * from the surface properties. HostArray frees host arrays on every exit; most failing statuses
 * throw CreoException, but a texture placement the host cannot give is skipped and a failed free
 * is only logged.
 */
#include "vlr_creo/CreoProAppereance.h"

#include <cwchar>
#include <string>

#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>

#include "protk/ProArray.h"
#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/CreoException.h"
#include "vlr_creo/Log.h"
#include "vlr_creo/TextConversion.h"

namespace vlr_creo {

namespace {

constexpr std::uint32_t DiffuseColor = 0x100;
constexpr std::uint32_t DiffuseWeight = 0x101;
constexpr std::uint32_t DiffuseRoughness = 0x102;
constexpr std::uint32_t DiffuseNormal = 0x103;
constexpr std::uint32_t ReflectionColor = 0x104;
constexpr std::uint32_t ReflectionWeight = 0x105;
constexpr std::uint32_t ReflectionRoughness = 0x106;
constexpr std::uint32_t ReflectionMode = 0x109;
constexpr std::uint32_t ReflectionNormal = 0x10C;
constexpr std::uint32_t RefractionColor = 0x10D;
constexpr std::uint32_t RefractionRoughness = 0x10F;
constexpr std::uint32_t RefractionIor = 0x110;
constexpr std::uint32_t RefractionNormal = 0x111;
constexpr std::uint32_t CoatingNormal = 0x11C;
constexpr std::uint32_t Transparency = 0x125;
// Used only as a texture override key, never with setValue.
constexpr std::uint32_t DiffuseColorTexture = 0x7FFFFFFE;

// Advanced ids whose value kind is PRO_AR_VALUE_FLAG or that carry nothing
// for the renderer.
constexpr int AdvancedReflectionMode = 9;
constexpr int AdvancedIgnored = 89;

// How an advanced parameter's value becomes an uber parameter.
enum class Rule {
    Value,     // the value as it is
    OneMinus,  // one minus each colour component: the host gives glossiness
};

// One advanced id, the uber parameter it sets and how its value is turned into one.
struct AdvancedRow {
    int id;
    std::uint32_t parameter;
    Rule rule;
};

// Ids are unique here, but ids 1 and 88 both set DiffuseColor and ids 0 and 93 both set
// DiffuseWeight, so whichever comes later in the host's list is written last.
constexpr AdvancedRow advancedRows[] = {
    {0, DiffuseWeight, Rule::Value},           {1, DiffuseColor, Rule::Value},
    {2, DiffuseRoughness, Rule::Value},        {3, ReflectionWeight, Rule::Value},
    {4, ReflectionColor, Rule::Value},         {5, ReflectionRoughness, Rule::OneMinus},
    {10, Transparency, Rule::Value},           {11, RefractionColor, Rule::Value},
    {12, RefractionRoughness, Rule::OneMinus}, {13, RefractionIor, Rule::Value},
    {88, DiffuseColor, Rule::Value},           {93, DiffuseWeight, Rule::Value},
};

using HostText = wchar_t[PRO_AR_TEXT_SIZE];

std::wstring fromHostText(const HostText& text)
{
    // Stops at the first null or after PRO_AR_TEXT_SIZE characters, so a text the host filled to
    // the end without a terminator is still read within bounds.
    return std::wstring(text, wcsnlen(text, PRO_AR_TEXT_SIZE));
}

vlr::Double4 color(const double (&rgb)[3])
{
    // Alpha is always 1.
    return {rgb[0], rgb[1], rgb[2], 1.0};
}

// A host array the caller must free; freed when the conversion is done,
// also when it fails.
template <typename T>
class HostArray {
public:
    HostArray() = default;
    // A failed free is logged rather than thrown, because this destructor also runs while an
    // exception unwinds.
    ~HostArray()
    {
        if (!m_elements) return;
        // ProArrayFree takes a ProArray*, so the typed pointer is copied into one first.
        ProArray array = m_elements;
        const int status = ProArrayFree(&array);
        if (status != PRO_TK_NO_ERROR)
            logError(std::string("Can't free a host array: ") + ProToolkitErrorName(status));
    }
    HostArray(const HostArray&) = delete;
    HostArray& operator=(const HostArray&) = delete;

    // Handed to a host getter that fills the array; use it only on an empty holder, since an array
    // already held would be overwritten without being freed.
    T** address() { return &m_elements; }
    T* get() const { return m_elements; }
    // Asks the host each time; a failing status throws CreoException.
    int size() const
    {
        int count = 0;
        checkProStatus(ProArraySizeGet(m_elements, &count));
        return count;
    }

private:
    T* m_elements = nullptr;
};

}  // namespace

std::wstring appearanceName(const CreoAppearance& appearance)
{
    HostText name = {};
    HostText label = {};
    // handle() rather than get(): a null handle goes to the host, whose failing status then throws
    // CreoException instead of a runtime_error. Only name and label are requested.
    checkProStatus(ProARBasicAppearanceParametersGet(appearance.handle(), nullptr, nullptr, nullptr, nullptr,
                                                     nullptr, nullptr, nullptr, nullptr, nullptr, name, label,
                                                     nullptr, nullptr));
    const std::wstring materialName = fromHostText(name);
    VLR_ASSERT(!materialName.empty());
    return materialName;
}

void convertAppearance(const CreoAppearance& appearance, vlr::DataMaterialx& material)
{
    double ambient = 0.0;
    double diffuseColor[3] = {};
    double diffuse = 0.0;
    double highlightColor[3] = {};
    double shininess = 0.0;
    double highlight = 0.0;
    double reflection = 0.0;
    double transparency = 0.0;
    int advanced = 0;
    HostText name = {};
    HostText label = {};
    HostText description = {};
    HostText keywords = {};
    checkProStatus(ProARBasicAppearanceParametersGet(
        appearance.get(), &ambient, diffuseColor, &diffuse, highlightColor, &shininess, &highlight,
        &reflection, &transparency, &advanced, name, label, description, keywords));
    // Set before the branch, so an advanced appearance keeps its label too.
    material.name = fromHostText(label);
    if (advanced != 0) {
        convertAdvancedAppearance(appearance, material);
        return;
    }
    // Colours get alpha 1, and the two weights go in as plain doubles, whereas the advanced path
    // writes Double4 for everything except the reflection mode.
    material.setValue(DiffuseColor, vlr::DataMaterialxValue(color(diffuseColor)));
    material.setValue(DiffuseWeight, vlr::DataMaterialxValue(diffuse));
    material.setValue(ReflectionColor, vlr::DataMaterialxValue(color(highlightColor)));
    material.setValue(ReflectionWeight, vlr::DataMaterialxValue(highlight));
}

void convertAdvancedAppearance(const CreoAppearance& appearance, vlr::DataMaterialx& material)
{
    int flag = 0;
    void* reserved = nullptr;
    HostArray<ProARAdvancedParameter> parameters;
    // flag and reserved are outputs; parameters frees the array when this function returns or
    // throws.
    checkProStatus(
        ProARAdvancedAppearanceParametersGet(appearance.get(), &flag, &reserved, parameters.address()));
    const int count = parameters.size();
    for (int i = 0; i < count; ++i) {
        const ProARAdvancedParameter& entry = parameters.get()[i];
        // Entries are applied in list order, so for a parameter set twice the later entry is
        // written last.
        convertAdvancedParameter(entry.id, entry.value, material);
    }
    if (flag == 0) {
        // Without a reflection of its own the appearance reflects its diffuse
        // colour, sharply.
        const auto [diffuseColor, found] = material.getValue(DiffuseColor);
        // The reflection colour is copied only when the material reports a diffuse colour; the
        // roughness is set to zero either way.
        if (found) material.setValue(ReflectionColor, diffuseColor);
        material.setValue(ReflectionRoughness, vlr::DataMaterialxValue(vlr::Double4{0.0, 0.0, 0.0, 1.0}));
    }
}

void convertAdvancedParameter(int id, const ProARAdvancedValue& value, vlr::DataMaterialx& material)
{
    // Read only from a flag value: non-zero gives 2 and zero gives 1; any other kind for this id
    // changes nothing.
    if (id == AdvancedReflectionMode) {
        if (value.kind == PRO_AR_VALUE_FLAG)
            material.setValue(ReflectionMode,
                              vlr::DataMaterialxValue(std::uint32_t{value.data.flag != 0 ? 2u : 1u}));
        return;
    }
    if (id == AdvancedIgnored) return;

    const AdvancedRow* row = nullptr;
    // Without a break the last matching row is kept; since the table's ids are unique, it is the
    // only one.
    for (const AdvancedRow& candidate : advancedRows)
        if (candidate.id == id) row = &candidate;
    if (!row) return;

    vlr::Double4 converted;
    const double* values = value.data.values;
    // A triple fills RGB; a scalar or factor is repeated into all three; alpha is 1. Any other
    // kind returns before values is read.
    switch (value.kind) {
    case PRO_AR_VALUE_TRIPLE: converted = {values[0], values[1], values[2], 1.0}; break;
    case PRO_AR_VALUE_SCALAR:
    case PRO_AR_VALUE_FACTOR: converted = {values[0], values[0], values[0], 1.0}; break;
    default: return;
    }
    // Worked example: a reflection roughness (id 5) factor of 0.8 becomes (0.2, 0.2, 0.2, 1).
    if (row->rule == Rule::OneMinus)
        converted = {1.0 - converted[0], 1.0 - converted[1], 1.0 - converted[2], 1.0};
    material.setValue(row->parameter, vlr::DataMaterialxValue(converted));
}

void convertTextures(const CreoSurfaceProperties& surfaceProperties, const CreoAppearance& appearance,
                     vlr::DataMaterialx& material)
{
    HostArray<int> types;
    checkProStatus(ProAppearanceTextureTypesGet(appearance.get(), types.address()));
    // A null array means the appearance lists no textures; size() is not asked for one.
    if (!types.get()) return;
    const int count = types.size();
    for (int i = 0; i < count; ++i) {
        // Each listed entry is handled on its own; texture types other than bump and colour are
        // skipped.
        switch (types.get()[i]) {
        // Reads its own placement and returns quietly if the host cannot give it.
        case PRO_TEXTURE_TYPE_BUMP: convertBumpTexture(surfaceProperties, material); break;
        case PRO_TEXTURE_TYPE_COLOR: {
            int kind = 0;
            int placement = 0;
            double scale[2] = {};
            double offset[2] = {};
            HostText path = {};
            // A placement the host cannot give leaves the texture out.
            if (ProSurfpropTexturePropertiesGet2(surfaceProperties.get(), &kind, &placement, scale, offset,
                                                 path) != PRO_TK_NO_ERROR)
                break;
            const std::wstring file = fromHostText(path);
            // The file check runs even for a wrong kind, and a filesystem_error it throws leaves
            // convertTextures.
            if (isTextureFileUsable(file) && kind == PRO_TEXTURE_KIND_COLOR)
                material.setTextureOverride(DiffuseColorTexture, file);
            break;
        }
        default: break;
        }
    }
}

void convertBumpTexture(const CreoSurfaceProperties& surfaceProperties, vlr::DataMaterialx& material)
{
    int kind = 0;
    int placement = 0;
    double scale[2] = {};
    double offset[2] = {};
    double angle = 0.0;
    double height = 0.0;
    HostText path = {};
    if (ProSurfpropBumpPropertiesGet2(surfaceProperties.get(), &kind, &placement, scale, offset, &angle,
                                      &height, path) != PRO_TK_NO_ERROR)
        return;
    const std::wstring file = fromHostText(path);
    // Any failing condition returns without touching the material.
    if (!isTextureFileUsable(file) || kind != PRO_TEXTURE_KIND_BUMP) return;
    // One bump file becomes the normal texture of all four layers.
    for (std::uint32_t normal : {DiffuseNormal, ReflectionNormal, RefractionNormal, CoatingNormal})
        material.setTextureOverride(normal, file);
}

bool isTextureFileUsable(std::wstring path)
{
    const boost::filesystem::path file(toUtf8String(path));
    // Checked before the filesystem, so a .tx3 path is refused without touching the disk.
    if (file.extension().string() == ".tx3") return false;
    // Throws for failures other than "not found".
    const boost::filesystem::file_type type = boost::filesystem::status(file).type();
    // status() reports a missing file as file_not_found rather than throwing, so any existing
    // entry counts as usable.
    return type != boost::filesystem::status_error && type != boost::filesystem::file_not_found;
}

}  // namespace vlr_creo
