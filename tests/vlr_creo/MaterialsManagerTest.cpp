/*
 * MaterialsManager works over a MaterialMap it tracks by pointer: setMaterial inserts or replaces
 * and then fires materialAdded or materialChanged, and getMaterial returns a reference into the
 * map without signals. A manager that tracks no map keeps nothing and signals nothing. SignalLog
 * records each signal together with what the manager holds at the moment it fires.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/signals2/connection.hpp>

#include "vlr/Assert.h"
#include "vlr/MaterialParameters.h"
#include "vlr_creo/MaterialsManager.h"

using vlr_creo::MaterialMap;
using vlr_creo::MaterialsManager;

namespace {

vlr::DataMaterialx named(const std::wstring& name)
{
    vlr::DataMaterialx material = vlr::createDefaultMaterialx();
    material.name = name;
    return material;
}

// Records each signal as "added:<id>" and so on, with the name a slot then
// reads back through the manager.
class SignalLog {
public:
    // The connections are scoped and cut when SignalLog is destroyed; each test declares it after
    // the manager, so it goes first.
    explicit SignalLog(MaterialsManager& manager)
        : m_added(manager.materialAdded().connect(
              [&](const std::wstring& id) { record(manager, L"added", id); })),
          m_changed(manager.materialChanged().connect(
              [&](const std::wstring& id) { record(manager, L"changed", id); })),
          m_removed(manager.materialRemoved().connect(
              [&](const std::wstring& id) { record(manager, L"removed", id); }))
    {
    }

    std::vector<std::wstring> entries;

private:
    void record(MaterialsManager& manager, const std::wstring& what, const std::wstring& id)
    {
        // The name is read through the manager as the signal fires, so an entry shows the new
        // value only if the map changed before the signal.
        entries.push_back(what + L":" + id + L"=" + manager.getMaterial(id).name);
    }

    boost::signals2::scoped_connection m_added;
    boost::signals2::scoped_connection m_changed;
    boost::signals2::scoped_connection m_removed;
};

}  // namespace

TEST(MaterialsManager, SetInsertsThenReplacesAndSignalsAfterTheChange)
{
    MaterialMap scene;
    MaterialsManager manager;
    manager.trackMaterials(&scene);
    SignalLog log(manager);

    manager.setMaterial(L"red", named(L"Red"));
    manager.setMaterial(L"red", named(L"Crimson"));
    // An empty id is an ordinary key.
    manager.setMaterial(L"", named(L"Nameless"));

    EXPECT_EQ(log.entries,
              (std::vector<std::wstring>{L"added:red=Red", L"changed:red=Crimson", L"added:=Nameless"}));
    ASSERT_EQ(scene.size(), 2u);
    EXPECT_EQ(scene.at(L"red").name, L"Crimson");
    EXPECT_TRUE(manager.hasMaterial(L""));
    // materials() returns the tracked map itself, not a copy.
    EXPECT_EQ(&manager.materials(), &scene);
}

TEST(MaterialsManager, GetGivesTheStoredMaterialWithoutSignals)
{
    MaterialMap scene{{L"steel", named(L"Steel")}};
    MaterialsManager manager(&scene);
    SignalLog log(manager);
    // getMaterial returns a reference into the map, so writing through it changes the scene.
    manager.getMaterial(L"steel").name = L"Brushed";
    EXPECT_EQ(scene.at(L"steel").name, L"Brushed");
    EXPECT_TRUE(log.entries.empty());

    EXPECT_THROW(manager.getMaterial(L"missing"), std::out_of_range);
    EXPECT_FALSE(manager.hasMaterial(L""));
}

TEST(MaterialsManager, UntrackedManagerHoldsNothingAndSignalsNothing)
{
    MaterialsManager manager;
    SignalLog log(manager);
    manager.setMaterial(L"red", named(L"Red"));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(manager.hasMaterial(L"red"));
    try {
        manager.getMaterial(L"red");
        FAIL() << "expected std::runtime_error";
    } catch (const std::runtime_error& error) {
        // getMaterial on an untracked manager throws runtime_error, while materials() asserts.
        EXPECT_STREQ(error.what(), "MaterialsManager: not setted material collection to track");
    }
    EXPECT_THROW(manager.materials(), vlr::AssertionError);

    MaterialMap scene;
    manager.trackMaterials(&scene);
    // The earlier setMaterial was dropped, not held back for a later map.
    EXPECT_FALSE(manager.hasMaterial(L"red")) << "nothing was kept from before tracking";
}
