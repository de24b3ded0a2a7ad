#include "test_host.h"

#include <shellapi.h>

namespace {

const char HOST_WINDOW_CLASS[] = "ZolmirakTestHostMain";

LRESULT answerRequest(TestHost &host, WPARAM wParam, LPARAM code) {
    switch (code) {
    case IPC_GETLISTPOS:
        return host.script.listPos;
    case IPC_GETPLAYLISTTITLE:
        host.titleRequests.push_back(wParam);
        return host.script.nullTitle ? 0 : reinterpret_cast<LRESULT>(host.script.title.c_str());
    case IPC_GETINIFILE:
        return host.script.iniPath.empty() ? host.script.iniAnswer
                                           : reinterpret_cast<LRESULT>(host.script.iniPath.c_str());
    }
    return 0;
}

} // namespace

LRESULT CALLBACK hostWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TestHost *host = reinterpret_cast<TestHost *>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (host == nullptr) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    host->messages.push_back({message, wParam, lParam});
    if (message == WM_WA_IPC) {
        return answerRequest(*host, wParam, lParam);
    }
    if (message == HOST_ECHO_MESSAGE) {
        return HOST_ECHO_RESULT;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool createHostWindow(TestHost &host) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = hostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = HOST_WINDOW_CLASS;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    RegisterClassA(&windowClass); // fails harmlessly when already registered
    host.window = CreateWindowA(HOST_WINDOW_CLASS, "Test player", WS_OVERLAPPEDWINDOW, 40, 40, 320,
                                120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (host.window == nullptr) {
        return false;
    }
    SetWindowLongPtrA(host.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&host));
    ShowWindow(host.window, SW_SHOW);
    UpdateWindow(host.window);
    return true;
}

void destroyHostWindow(TestHost &host) {
    if (host.window != nullptr) {
        SetWindowLongPtrA(host.window, GWLP_USERDATA, 0);
        DestroyWindow(host.window);
        host.window = nullptr;
    }
}

winampGeneralPurposePlugin *pluginRecordOf(HMODULE module) {
    typedef winampGeneralPurposePlugin *(*GetPlugin)();
    GetPlugin getPlugin = reinterpret_cast<GetPlugin>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "winampGetGeneralPurposePlugin")));
    return getPlugin == nullptr ? nullptr : getPlugin();
}

bool loadPlugin(TestHost &host, const char *dllPath) {
    host.module = LoadLibraryA(dllPath);
    host.plugin = host.module == nullptr ? nullptr : pluginRecordOf(host.module);
    if (host.plugin == nullptr) {
        return false;
    }
    host.plugin->hwndParent = host.window;
    host.plugin->hDllInstance = host.module;
    host.plugin->init();
    return true;
}

void unloadPlugin(TestHost &host) {
    if (host.module != nullptr) {
        FreeLibrary(host.module);
        host.module = nullptr;
        host.plugin = nullptr;
    }
}

size_t countMessages(const TestHost &host, UINT message) {
    size_t count = 0;
    for (const RecordedMessage &m : host.messages) {
        count += m.message == message;
    }
    return count;
}

size_t countRequests(const TestHost &host, LPARAM code) {
    size_t count = 0;
    for (const RecordedMessage &m : host.messages) {
        count += m.message == WM_WA_IPC && m.lParam == code;
    }
    return count;
}

std::string windowsPathFromEnvironment(const char *name) {
    char path[MAX_PATH] = "";
    GetEnvironmentVariableA(name, path, sizeof path);
    std::string result = path;
    if (!result.empty() && result[0] == '/') {
        result = "Z:" + result; // Wine shows the Unix root as drive Z:
    }
    for (char &c : result) {
        if (c == '/') {
            c = '\\';
        }
    }
    return result;
}

std::string pluginDllPath() {
    return windowsPathFromEnvironment("ZOLMIRAK_PLUGIN_DLL");
}

bool trayIconShown(HWND owner, UINT id) {
    NOTIFYICONDATAA data = {};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = owner;
    data.uID = id;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}
