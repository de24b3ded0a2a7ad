// The cost of one message through the plug-in's hook on the main window,
// beside a subclass that only passes messages on and beside no subclass at
// all, measured in one run under the same conditions.
#include "test_host.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A message that is neither the icon's nor WM_COMMAND: the common case.
const UINT ORDINARY_MESSAGE = WM_APP + 100;
const int MESSAGES_PER_ROUND = 200000;
const int ROUNDS = 15;

LRESULT CALLBACK mainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ORDINARY_MESSAGE) {
        return wParam + 1;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

WNDPROC passedTo = nullptr;

LRESULT CALLBACK passThroughProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(passedTo, hwnd, message, wParam, lParam);
}

double secondsNow() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return double(counter.QuadPart) / double(frequency.QuadPart);
}

double nanosecondsPerMessage(HWND window) {
    double start = secondsNow();
    LRESULT sum = 0;
    for (int i = 0; i < MESSAGES_PER_ROUND; ++i) {
        sum += SendMessageA(window, ORDINARY_MESSAGE, i, 0);
    }
    double elapsed = secondsNow() - start;
    if (sum == 0) {
        std::printf("(unexpected result)\n");
    }
    return elapsed * 1e9 / MESSAGES_PER_ROUND;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = mainProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "ZolmirakHookBench";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowA("ZolmirakHookBench", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);

    HMODULE module = LoadLibraryW(pluginDllPath().c_str());
    winampGeneralPurposePlugin *plugin = module == nullptr ? nullptr : pluginRecordOf(module);
    if (plugin == nullptr) {
        std::fprintf(stderr, "cannot load %ls\n", pluginDllPath().c_str());
        return 1;
    }
    plugin->hwndParent = window;
    plugin->hDllInstance = module;

    // The three set-ups take turns in every round, so a slow moment of the
    // machine weighs on all of them alike.
    std::vector<double> none, passThrough, hook;
    for (int round = 0; round < ROUNDS; ++round) {
        none.push_back(nanosecondsPerMessage(window));

        passedTo = reinterpret_cast<WNDPROC>(
            SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(passThroughProc)));
        passThrough.push_back(nanosecondsPerMessage(window));
        SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(passedTo));

        plugin->init();
        hook.push_back(nanosecondsPerMessage(window));
        plugin->quit();
    }
    FreeLibrary(module);
    DestroyWindow(window);

    double n = median(none), p = median(passThrough), h = median(hook);
    std::printf("Median time per SendMessageA over %d rounds of %d messages:\n", ROUNDS,
                MESSAGES_PER_ROUND);
    std::printf("  no subclass        %8.1f ns\n", n);
    std::printf("  pass-through       %8.1f ns\n", p);
    std::printf("  plug-in hook       %8.1f ns\n", h);
    std::printf("Ratios: hook/pass-through %.3f (target <= 1.03), hook/none %.3f, "
                "pass-through/none %.3f\n",
                h / p, h / n, p / n);
    std::printf("(a loaded machine shifts these by a few per cent: run it again on an idle one "
                "before reading a ratio over its target as the hook's)\n");
    return 0;
}
