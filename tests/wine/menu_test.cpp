#include "plugin_fixture.h"

#include "modal_driver.h"
#include "query_text.h"
#include "search_commands.h"
#include "url_log.h"

namespace {

struct MenuItem {
    UINT id;
    std::string label;
    bool operator==(const MenuItem &other) const {
        return id == other.id && label == other.label;
    }
};

// Reads the open pop-up menu's items, then presses Down `downs` times and
// Enter, or Esc when downs is 0.
struct MenuDriver {
    int downs = 0;
    std::vector<MenuItem> items;
    bool found = false;

    void operator()() {
        HWND window = waitForWindow("#32768", nullptr);
        found = window != nullptr;
        if (found) {
            HMENU menu = reinterpret_cast<HMENU>(SendMessageA(window, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                char label[64] = "";
                GetMenuStringA(menu, i, label, sizeof label, MF_BYPOSITION);
                items.push_back({GetMenuItemID(menu, i), label});
            }
        }
        Sleep(100);
        if (downs == 0) {
            pressKey(VK_ESCAPE);
            return;
        }
        for (int i = 0; i < downs; ++i) {
            pressKey(VK_DOWN);
        }
        pressKey(VK_RETURN);
    }
};

} // namespace

TEST_F(PluginTest, right_press_offers_the_three_searches_and_opens_the_chosen_one) {
    host.script.title = CYRILLIC_TITLE;
    setStoredEnabled("1");
    start();
    const std::vector<MenuItem> expectedItems = {
        {ID_OFFICIAL_SITE, "Official site"},
        {ID_OFFICIAL_SITE_ON_GOOGLE, "Official site on Google"},
        {ID_ALL_GOOGLE, "All Google"},
    };
    // The context-menu key opens the same menu as the right button.
    const UINT events[] = {WM_RBUTTONDOWN, WM_RBUTTONDOWN, WM_CONTEXTMENU};
    for (int item = 0; item < 3; ++item) {
        SCOPED_TRACE(item);
        size_t mark = readUrlLog().size();
        MenuDriver driver;
        driver.downs = item + 1;
        runAlongside(std::ref(driver), [&] { trayEvent(events[item]); });
        ASSERT_TRUE(driver.found) << "no pop-up menu";
        EXPECT_EQ(driver.items, expectedItems);
        pumpMessages(); // the choice arrives as a posted WM_COMMAND
        EXPECT_EQ(waitForUrls(mark, 1),
                  std::vector<std::string>{expectedUrl(searchCommands[item].id, CYRILLIC_TITLE)});
        ASSERT_FALSE(host.messages.empty());
        EXPECT_EQ(countMessages(host, WM_COMMAND), size_t(item + 1));
    }
}

TEST_F(PluginTest, a_dismissed_menu_opens_nothing) {
    setStoredEnabled("1");
    start();
    size_t mark = readUrlLog().size();
    MenuDriver driver;
    runAlongside(std::ref(driver), [&] { trayEvent(WM_RBUTTONDOWN); });
    ASSERT_TRUE(driver.found) << "no pop-up menu";
    pumpMessages();
    EXPECT_EQ(countMessages(host, WM_COMMAND), 0u);
    EXPECT_EQ(urlsOpenedSince(mark), std::vector<std::string>{});
    EXPECT_EQ(FindWindowA("#32768", nullptr) != nullptr &&
                  IsWindowVisible(FindWindowA("#32768", nullptr)),
              false)
        << "the menu is still open";
}
