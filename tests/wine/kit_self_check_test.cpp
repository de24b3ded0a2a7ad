// Tests that go wrong on purpose, for the kit's own test of its runner: it
// runs them, and only them, with ZOLMIRAK_KIT_SELF_CHECK set, and checks
// that a failure, a skip and a test that waits for ever are each reported as
// what they are. CTest does not run them, and the kit leaves them out.
#include "modal_driver.h"
#include "plugin_fixture.h"

namespace {

bool selfCheck() {
    return GetEnvironmentVariableA("ZOLMIRAK_KIT_SELF_CHECK", nullptr, 0) > 0;
}

} // namespace

TEST(KitSelfCheck, fails) {
    if (selfCheck()) {
        ADD_FAILURE() << "a failure on purpose";
    }
}

TEST(KitSelfCheck, skips) {
    GTEST_SKIP() << "a skip on purpose";
}

// The plug-in's menu opens and nothing ever closes it, as when keys meant
// for it go to another window.
TEST_F(PluginTest, KitSelfCheck_waits_for_a_menu_that_never_closes) {
    if (!selfCheck()) {
        return;
    }
    setStoredEnabled("1");
    start();
    runAlongside([] { waitForWindow("#32768", nullptr); }, [&] { trayEvent(WM_RBUTTONDOWN); });
}
