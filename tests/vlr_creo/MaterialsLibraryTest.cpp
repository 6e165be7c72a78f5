/*
 * Loading clears whatever the map held and leaves only the generic template, whose values equal
 * createDefaultMaterialx's, on each of two loads; makeGenericMaterial yields the same key.
 */
#include <gtest/gtest.h>

#include "vlr/MaterialParameters.h"
#include "vlr_creo/MaterialsLibrary.h"

TEST(MaterialsLibrary, HoldsTheGenericTemplateOnlyAfterEachLoad)
{
    // The stale entry must be gone after the first load.
    vlr_creo::MaterialsLibrary library{{L"stale", vlr::DataMaterialx()}};
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(vlr_creo::loadMaterialsLibrary(library));
        ASSERT_EQ(library.size(), 1u);
        const vlr::DataMaterialx& generic = library.at(L"generic_matarial_");
        const vlr::DataMaterialx defaults = vlr::createDefaultMaterialx();
        EXPECT_EQ(generic.name, L"Generic Material");
        EXPECT_EQ(generic.type, 1u);
        EXPECT_EQ(generic.double4Values, defaults.double4Values);
        EXPECT_EQ(generic.uintValues, defaults.uintValues);
        EXPECT_EQ(generic.textureOverrides, defaults.textureOverrides);
        EXPECT_EQ(generic.connectionNodes, defaults.connectionNodes);
    }
    EXPECT_EQ(vlr_creo::makeGenericMaterial().first, L"generic_matarial_");
}
