// Tests that go wrong on purpose, for the kit's own test of its runner: it
// runs them, and only them, with ZOLMIRAK_KIT_SELF_CHECK set, and checks
// that a failure, a skip and a test that waits for ever are each reported as
// what they are. They exist only then: no other run lists or runs them.
#include "kit_runner.h"
#include "modal_driver.h"
#include "own_process.h"
#include "plugin_fixture.h"

namespace {

class Fails : public testing::Test {
    void TestBody() override {
        ADD_FAILURE() << "a failure on purpose";
    }
};

class Skips : public testing::Test {
    void TestBody() override {
        GTEST_SKIP() << "a skip on purpose";
    }
};

// The plug-in's menu opens and nothing ever closes it, as when keys meant
// for it go to another window; in a row's process of its own, which the
// runner must stop with the test's.
class WaitsForAMenuThatNeverCloses : public PluginTest {
    void TestBody() override {
        runEachRowInItsOwnProcess(1, [&](size_t) {
            setStoredEnabled("1");
            start();
            runAlongside([] { waitForWindow(MENU_WINDOW_CLASS, nullptr); },
                         [&] { trayEvent(WM_RBUTTONDOWN); });
        });
    }
};

// Registered as of its suite's fixture, as GoogleTest wants every test of
// a suite to be.
template <class Fixture, class Test> void registerTest(const char *suite, const char *name) {
    testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                          []() -> Fixture * { return new Test; });
}

} // namespace

void registerKitSelfCheckTests() {
    if (GetEnvironmentVariableA("ZOLMIRAK_KIT_SELF_CHECK", nullptr, 0) == 0) {
        return;
    }
    registerTest<testing::Test, Fails>("KitSelfCheck", "fails");
    registerTest<testing::Test, Skips>("KitSelfCheck", "skips");
    registerTest<PluginTest, WaitsForAMenuThatNeverCloses>(
        "PluginTest", "KitSelfCheck_waits_for_a_menu_that_never_closes");
}
