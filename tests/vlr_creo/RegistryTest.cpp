/*
 * Tests a WindowsContainer that owns Window objects and looks them up by id and by handle. A
 * window is added by id and filed under a handle once it gets one. Closing or removing it drops it
 * from both lookups and parks it in a closed list, and only releaseClosedWindows destroys it. Each
 * test drives windows through the add, handle and close paths, then checks the lookups and the
 * container's counts of windows, handles and connections.
 */
#include <stdexcept>

#include "WindowTestSupport.h"
#include "vlr/Assert.h"
#include "vlr_creo/WindowsContainer.h"

using namespace window_test;
using vlr_creo::WindowsContainer;

namespace {

class Registry : public WindowTest {
protected:
    // Closes every window the test left registered, so the container is empty before the base
    // fixture tears down.
    void TearDown() override
    {
        // Windows still registered go with the registry; give them handles
        // so their close is a valid one.
        while (!m_registry.windows().empty()) {
            Window* window = m_registry.windows().back().get();
            // close throws on a window that never received a handle (see
            // BadStatesThrowAndChangeNothing), so an unbound window borrows m_spare first.
            if (!window->handle()) window->setHandle(&m_spare);
            window->close();
            // Closing only parks the window, and release destroys it, so the loop never meets a
            // dangling pointer.
            m_registry.releaseClosedWindows();
        }
        WindowTest::TearDown();
    }

    Window* added(int id) { return m_registry.addWindow(id)->get(); }
    Window* byId(int id) { return found(m_registry.findById(id)); }
    Window* byHandle(void* handle) { return found(m_registry.findByHandle(handle)); }
    // Maps end() to nullptr, so an absent window can be compared with EXPECT_EQ.
    Window* found(WindowsContainer::iterator it) { return it == m_registry.end() ? nullptr : it->get(); }

    WindowsContainer m_registry;
    // Only their distinct addresses matter: they serve as handle values.
    int m_a = 0, m_b = 0, m_c = 0, m_spare = 0;
};

}  // namespace

TEST_F(Registry, WindowsAreFoundByIdAndHandleAfterAnEarlierOneCloses)
{
    Window* one = added(1);
    Window* two = added(2);
    Window* three = added(3);
    one->setHandle(&m_a);
    two->setHandle(&m_b);
    three->setHandle(&m_c);

    one->close();
    EXPECT_EQ(byId(1), nullptr);
    EXPECT_EQ(byHandle(&m_a), nullptr);
    EXPECT_EQ(byId(3), three);
    EXPECT_EQ(byHandle(&m_c), three);
    EXPECT_EQ(byHandle(&m_b), two);
    EXPECT_EQ(m_registry.windows().size(), 2u);
    // The closed window's handle and close connections are gone, and the two windows left keep
    // theirs.
    EXPECT_EQ(m_registry.handleConnectionCount(), 2u);
    EXPECT_EQ(m_registry.closeConnectionCount(), 2u);
    m_registry.releaseClosedWindows();
    // Release empties the closed list, so the parked window is destroyed only here.
    EXPECT_EQ(m_registry.closedWindowCount(), 0u);
}

TEST_F(Registry, AClosingWindowOutlivesItsOwnSignal)
{
    Window* window = added(1);
    window->setHandle(&m_a);
    // A slot after the registry's still finds the window alive: it is
    // destroyed only once the emission has returned.
    int seenId = -1;
    window->connectClosed([&seenId](Window* closed) { seenId = closed->id(); });
    window->close();
    EXPECT_EQ(seenId, 1);
    EXPECT_EQ(byId(1), nullptr);
    EXPECT_EQ(m_registry.closedWindowCount(), 1u);
    m_registry.releaseClosedWindows();
}

TEST_F(Registry, AHandleChangeMovesTheWindowToTheNewHandle)
{
    Window* window = added(1);
    int changes = 0;
    boost::signals2::scoped_connection counting =
        window->connectHandleChanged([&changes](void*, void*) { ++changes; });
    window->setHandle(&m_a);
    window->handle().set(&m_b);
    EXPECT_EQ(byHandle(&m_a), nullptr);
    EXPECT_EQ(byHandle(&m_b), window);
    window->handle().set(&m_b);
    // The count is two: the first binding to m_a and the move to m_b.
    EXPECT_EQ(changes, 2) << "setting the held value announces nothing";
    EXPECT_EQ(m_registry.handleCount(), 1u);
}

TEST_F(Registry, AReleasedHandleLeavesTheIndex)
{
    Window* one = added(1);
    Window* two = added(2);
    one->setHandle(&m_a);
    two->setHandle(&m_b);
    // As a stop leaves them: both bindings released.
    one->handle().set(nullptr);
    two->handle().set(nullptr);
    EXPECT_EQ(byHandle(&m_a), nullptr) << "the value may come to name another window";
    // A window whose handle was released is not filed under null either.
    EXPECT_EQ(byHandle(nullptr), nullptr) << "null is no key";
    EXPECT_EQ(m_registry.handleCount(), 0u);
    EXPECT_EQ(byId(1), one);
    // The next binding files the window again.
    two->setHandle(&m_c);
    EXPECT_EQ(byHandle(&m_c), two);
    one->handle().set(&m_a);
    EXPECT_EQ(byHandle(&m_a), one);
}

TEST_F(Registry, AWindowTheHostClosedSilentlyIsRemovedById)
{
    Window* one = added(1);
    added(2);
    Window* three = added(3);
    one->setHandle(&m_a);
    three->setHandle(&m_c);
    m_registry.removeWindow(2);
    m_registry.removeWindow(7);  // unknown: nothing
    EXPECT_EQ(byId(2), nullptr);
    EXPECT_EQ(byId(1), one);
    EXPECT_EQ(byId(3), three);
    EXPECT_EQ(byHandle(&m_c), three);
    EXPECT_EQ(m_registry.windows().size(), 2u);
    EXPECT_EQ(m_registry.handleConnectionCount(), 2u);
    // A silently removed window is parked like a closed one and needs the same release.
    EXPECT_EQ(m_registry.closedWindowCount(), 1u);
    m_registry.releaseClosedWindows();
    // Its id may be used again.
    EXPECT_NE(added(2), nullptr);
}

TEST_F(Registry, BadStatesThrowAndChangeNothing)
{
    try {
        // An unknown id has no window to move, and this path throws with a lowercase message that
        // differs from close's.
        m_registry.onHandleChanged(7, &m_a, nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "bad state");
    }
    Window* window = added(1);
    try {
        window->close();  // never received a handle
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad state");
    }
    EXPECT_EQ(byId(1), window);
    // The failed close left the window's close connection in place.
    EXPECT_EQ(m_registry.closeConnectionCount(), 1u);
    // Adding an id that is already registered trips an assertion rather than replacing the window.
    EXPECT_THROW(added(1), vlr::AssertionError) << "one Window per host window";
    EXPECT_EQ(m_registry.windows().size(), 1u);
}
