#include "plugin_fixture.h"

#include "modal_driver.h"
#include "resource.h"

namespace {

const char DIALOG_CLASS[] = "#32770";
const char DIALOG_CAPTION[] = "Zolmirak Lyrics Plugin";

// What the dialog showed, seen from the helper thread.
struct DialogView {
    bool found = false;
    std::string checkboxText;
    std::vector<UINT> checkStates; // after opening, then after each click
    std::vector<bool> iconStates;
    HWND owner = nullptr;
    bool ownerEnabled = true;
};

void readState(HWND dialog, HWND owner, DialogView &view) {
    view.checkStates.push_back(IsDlgButtonChecked(dialog, IDC_ENABLED));
    view.iconStates.push_back(trayIconShown(owner, TRAY_ICON_UID));
}

enum class Closer { EscapeKey, OkButton, CloseBox };

void closeDialog(HWND dialog, Closer closer) {
    switch (closer) {
    case Closer::EscapeKey:
        SetForegroundWindow(dialog);
        pressKey(VK_ESCAPE);
        break;
    case Closer::OkButton:
        SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        break;
    case Closer::CloseBox:
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    }
}

// Opens the dialog through the record's config, clicks the check box
// `clicks` times, then closes the dialog as closer says.
DialogView runDialog(TestHost &host, int clicks, Closer closer) {
    DialogView view;
    runAlongside(
        [&] {
            HWND dialog = waitForWindow(DIALOG_CLASS, DIALOG_CAPTION);
            view.found = dialog != nullptr;
            if (!view.found) {
                return;
            }
            char text[64] = "";
            GetDlgItemTextA(dialog, IDC_ENABLED, text, sizeof text);
            view.checkboxText = text;
            view.owner = GetWindow(dialog, GW_OWNER);
            view.ownerEnabled = IsWindowEnabled(host.window) != FALSE;
            readState(dialog, host.window, view);
            for (int i = 0; i < clicks; ++i) {
                SendMessageA(GetDlgItem(dialog, IDC_ENABLED), BM_CLICK, 0, 0);
                readState(dialog, host.window, view);
            }
            closeDialog(dialog, closer);
        },
        [&] { host.plugin->config(); });
    return view;
}

} // namespace

TEST_F(PluginTest, dialog_shows_the_flag_and_each_click_switches_flag_and_icon_at_once) {
    setStoredEnabled("5");
    start();
    DialogView view = runDialog(host, 3, Closer::EscapeKey);
    ASSERT_TRUE(view.found) << "no dialog captioned " << DIALOG_CAPTION;
    EXPECT_EQ(view.checkboxText, "Enabled");
    EXPECT_EQ(view.owner, host.window);
    EXPECT_FALSE(view.ownerEnabled) << "the player stays usable while the dialog is open";
    EXPECT_EQ(view.checkStates,
              (std::vector<UINT>{BST_CHECKED, BST_UNCHECKED, BST_CHECKED, BST_UNCHECKED}));
    EXPECT_EQ(view.iconStates, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(iconShown());
    EXPECT_TRUE(IsWindowEnabled(host.window));
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "0");
}

TEST_F(PluginTest, dialog_ticks_on_from_a_disabled_start) {
    start();
    DialogView view = runDialog(host, 1, Closer::OkButton);
    ASSERT_TRUE(view.found);
    EXPECT_EQ(view.checkStates, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED}));
    EXPECT_EQ(view.iconStates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(iconShown());
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "1");
}

class DialogCloser : public PluginTest, public ::testing::WithParamInterface<Closer> {};

TEST_P(DialogCloser, closes_the_dialog_and_keeps_the_flag_as_it_was) {
    setStoredEnabled("5");
    start();
    DialogView view = runDialog(host, 0, GetParam());
    ASSERT_TRUE(view.found);
    EXPECT_EQ(FindWindowA(DIALOG_CLASS, DIALOG_CAPTION), nullptr);
    EXPECT_TRUE(iconShown());
    quit();
    EXPECT_EQ(storedEnabled(iniPath), "5");
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, DialogCloser,
                         ::testing::Values(Closer::EscapeKey, Closer::OkButton, Closer::CloseBox));
