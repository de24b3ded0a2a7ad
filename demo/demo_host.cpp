// The demo: loads the plug-in in our host with the plug-in enabled, runs one
// search the way a user does (a left press on the icon, or a choice from its
// menu) and waits for the URL to reach the browser. With --screenshots it
// stops at the icon, the open menu and the open dialog, so that a script can
// photograph each.
//
//   demo_host.exe [--command official|site|all] [--screenshots] TITLE_HEX
//
// TITLE_HEX is the title's Windows-1251 bytes in hexadecimal, which passes
// any command line unchanged; an x before it keeps an empty title a word
// of its own.
#include "message_pump.h"
#include "modal_driver.h"
#include "resource.h"
#include "settings.h"
#include "test_host.h"
#include "test_paths.h"
#include "tray_notify.h"
#include "url_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string bytesOfHex(const char *hex) {
    std::string bytes;
    for (size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
        char pair[3] = {hex[i], hex[i + 1], '\0'};
        bytes += static_cast<char>(std::strtoul(pair, nullptr, 16));
    }
    return bytes;
}

// Tells the screenshot script that a picture is ready and waits until it
// has been taken: the script answers ready-NAME with done-NAME.
void pauseForScreenshot(const char *name) {
    std::wstring folder = windowsPathFromEnvironment("ZOLMIRAK_SHOTS");
    std::wstring ready = folder + L"\\ready-" + std::wstring(name, name + std::strlen(name));
    std::wstring done = folder + L"\\done-" + std::wstring(name, name + std::strlen(name));
    FILE *file = _wfopen(ready.c_str(), L"wb");
    if (file != nullptr) {
        std::fclose(file);
    }
    for (int waited = 0;
         waited < 30000 && GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES;
         waited += 50) {
        pumpMessages();
        Sleep(50);
    }
}

void openMenuAndChoose(TestHost &host, int downs, bool screenshot) {
    runAlongside(
        [&] {
            HWND menu = waitForWindow(MENU_WINDOW_CLASS, nullptr);
            if (menu == nullptr) {
                return;
            }
            Sleep(300);
            if (screenshot) {
                pauseForScreenshot("menu");
            }
            for (int i = 0; i < downs; ++i) {
                pressKey(menu, VK_DOWN);
            }
            pressKey(menu, downs == 0 ? VK_ESCAPE : VK_RETURN);
        },
        [&] { SendMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONDOWN); });
    pumpMessages();
}

void showDialogForScreenshot(TestHost &host) {
    runAlongside(
        [&] {
            HWND dialog = waitForWindow(DIALOG_WINDOW_CLASS, "Zolmirak Lyrics Plugin");
            if (dialog == nullptr) {
                return;
            }
            Sleep(300);
            pauseForScreenshot("dialog");
            clickDialogButton(dialog, IDOK);
        },
        [&] { host.plugin->config(); });
}

} // namespace

int main(int argc, char **argv) {
    int menuItem = 0; // 0: the left press; 1 to 3: that menu item
    bool screenshots = false;
    const char *titleHex = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--command") == 0 && i + 1 < argc) {
            const char *name = argv[++i];
            menuItem = std::strcmp(name, "site") == 0 ? 2 : std::strcmp(name, "all") == 0 ? 3 : 0;
        } else if (std::strcmp(argv[i], "--screenshots") == 0) {
            screenshots = true;
        } else {
            titleHex = argv[i];
        }
    }
    if (titleHex == nullptr) {
        std::fprintf(stderr, "usage: demo_host.exe [--command official|site|all] [--screenshots] "
                             "TITLE_HEX\n");
        return 2;
    }

    TestHost host;
    host.script.title = bytesOfHex(titleHex[0] == 'x' ? titleHex + 1 : titleHex);
    host.script.listPos = 0;
    host.script.iniPath = ansiTempFolder() + "zolmirak-demo.ini";
    WritePrivateProfileStringA(SETTINGS_SECTION, ENABLED_KEY, "1", host.script.iniPath.c_str());
    if (!createHostWindow(host) || !loadPlugin(host, pluginDllPath())) {
        std::fprintf(stderr, "cannot load %ls\n", pluginDllPath().c_str());
        return 1;
    }
    // The menu opens at the mouse: put it by the notification area.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 60, GetSystemMetrics(SM_CYSCREEN) - 20);

    int status = 0;
    if (screenshots) {
        Sleep(1000);
        pauseForScreenshot("icon");
        openMenuAndChoose(host, 0, true);
        showDialogForScreenshot(host);
    } else {
        size_t mark = readUrlLog().size();
        if (menuItem == 0) {
            SendMessageA(host.window, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
        } else {
            openMenuAndChoose(host, menuItem, false);
        }
        status = waitForUrls(mark, 1).empty() ? 1 : 0;
    }
    host.plugin->quit();
    unloadPlugin(host);
    destroyHostWindow(host);
    DeleteFileA(host.script.iniPath.c_str());
    return status;
}
