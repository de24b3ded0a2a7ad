// Walks the plug-in's installer or uninstaller through its pages as a user
// would, pressing the default button of each page, and prints what every
// screen says, in UTF-8:
//   installer_pages [--browse] [--no-run] [--cancel] [--release FILE] PROGRAM [ARGS...]
//
//   --browse    on the folder page, opens the Browse dialog and prints it
//   --no-run    clears the finish page's check box that starts the player
//   --cancel    presses Cancel on the first page, and Yes when asked whether
//               to quit
//   --release   answers the first "in use" message by creating FILE (the
//               test's player then lets go of the plug-in) and pressing
//               Retry; without it every such message is answered Cancel
//
// Each screen is a line "== KIND" (page, browse or message) and one line per
// visible text. The last line is "exit N", the program's exit code. With
// ZOLMIRAK_SHOTS set to a folder, each screen is announced there as
// ready-K (holding the window's rectangle) and waits for done-K, so a
// script can take its picture.
#include "window_classes.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    bool browse = false;
    bool noRun = false;
    bool cancel = false;
    std::string releaseFile;
    std::string commandLine;
};

std::string utf8Of(const wchar_t *text) {
    char bytes[4096];
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, nullptr, nullptr);
    return size > 0 ? std::string(bytes, size - 1) : std::string();
}

// WM_GETTEXT rather than GetWindowText, which gives only the caption of a
// control in another process, not what an edit control holds.
std::string textOf(HWND window) {
    wchar_t text[2048] = L"";
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                        2000, &copied);
    return utf8Of(text);
}

std::string classOf(HWND window) {
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

// The plug-in's own windows: the wizard, its message boxes and the Browse
// dialog all carry the product's name in their title, or are owned by one
// that does.
std::vector<HWND> topWindows;

BOOL CALLBACK collectTopWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window) && classOf(window) == DIALOG_WINDOW_CLASS) {
        topWindows.push_back(window);
    }
    return TRUE;
}

bool belongsToThePlugin(HWND window) {
    for (HWND w = window; w != nullptr; w = GetWindow(w, GW_OWNER)) {
        if (textOf(w).find("Zolmirak") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<HWND> pluginWindows() {
    topWindows.clear();
    EnumWindows(collectTopWindow, 0);
    std::vector<HWND> result;
    for (HWND window : topWindows) {
        if (belongsToThePlugin(window)) {
            result.push_back(window);
        }
    }
    return result;
}

struct Screen {
    HWND window = nullptr;
    std::vector<std::string> texts;
    bool isWizard = false; // a page of the wizard, with a page dialog inside
};

BOOL CALLBACK collectText(HWND child, LPARAM data) {
    Screen &screen = *reinterpret_cast<Screen *>(data);
    if (!IsWindowVisible(child)) {
        return TRUE;
    }
    std::string name = classOf(child);
    if (name == DIALOG_WINDOW_CLASS) {
        screen.isWizard = true;
    }
    // A static control that shows a picture holds its resource id instead.
    std::string text = textOf(child);
    bool picture = text.rfind("\xEF\xBF\xBF", 0) == 0;
    if (!text.empty() && !picture && (name == "Static" || name == "Button" || name == "Edit")) {
        screen.texts.push_back(text);
    }
    return TRUE;
}

Screen readScreen(HWND window) {
    Screen screen;
    screen.window = window;
    screen.texts.push_back(textOf(window));
    EnumChildWindows(window, collectText, reinterpret_cast<LPARAM>(&screen));
    return screen;
}

// The screen in front: a message box or the Browse dialog before the wizard.
bool frontScreen(Screen &screen) {
    std::vector<HWND> windows = pluginWindows();
    if (windows.empty()) {
        return false;
    }
    HWND chosen = windows[0];
    for (HWND window : windows) {
        if (GetWindow(window, GW_OWNER) != nullptr) {
            chosen = window;
        }
    }
    screen = readScreen(chosen);
    return true;
}

// Waits until the screen in front has stopped changing.
bool stableScreen(Screen &screen, unsigned timeoutMs) {
    Screen last;
    int same = 0;
    for (unsigned waited = 0; waited < timeoutMs; waited += 150) {
        Sleep(150);
        Screen now;
        if (!frontScreen(now)) {
            same = 0;
            continue;
        }
        same = now.window == last.window && now.texts == last.texts ? same + 1 : 0;
        last = now;
        if (same >= 3) {
            screen = now;
            return true;
        }
    }
    return false;
}

int shots = 0;

// Waits until the file exists, or the limit has passed.
void waitForFile(const std::string &path, int limitMs) {
    for (int waited = 0; waited < limitMs; waited += 50) {
        if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
            return;
        }
        Sleep(50);
    }
}

void announce(const Screen &screen, const char *kind) {
    std::printf("== %s\n", kind);
    for (const std::string &text : screen.texts) {
        std::printf("%s\n", text.c_str());
    }
    std::fflush(stdout);
    char folder[MAX_PATH];
    if (GetEnvironmentVariableA("ZOLMIRAK_SHOTS", folder, sizeof folder) == 0) {
        return;
    }
    ++shots;
    RECT rect;
    GetWindowRect(screen.window, &rect);
    std::string ready = std::string(folder) + "\\ready-" + std::to_string(shots);
    std::string done = std::string(folder) + "\\done-" + std::to_string(shots);
    if (std::FILE *file = std::fopen((ready + ".tmp").c_str(), "w")) {
        std::fprintf(file, "%ld %ld %ld %ld %s\n", rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, kind);
        std::fclose(file);
        MoveFileA((ready + ".tmp").c_str(), ready.c_str());
    }
    waitForFile(done, 60000);
}

HWND findDescendant(HWND window, int id) {
    HWND found = GetDlgItem(window, id);
    for (HWND child = GetWindow(window, GW_CHILD); found == nullptr && child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (classOf(child) == DIALOG_WINDOW_CLASS) {
            found = GetDlgItem(child, id);
        }
    }
    return found;
}

void click(HWND button) {
    PostMessageA(button, BM_CLICK, 0, 0);
}

const int ID_NEXT = 1;
const int ID_BROWSE = 1001;
const int ID_FOLDER = 1019;

// The Browse dialog of the folder page, opened, shown and closed again.
void browseOnce(const Screen &page) {
    click(findDescendant(page.window, ID_BROWSE));
    Screen dialog;
    for (int tries = 0; tries < 40; ++tries) {
        if (stableScreen(dialog, 3000) && dialog.window != page.window) {
            announce(dialog, "browse");
            PostMessageA(dialog.window, WM_COMMAND, IDCANCEL, 0);
            for (int waited = 0; IsWindow(dialog.window) && waited < 30000; waited += 50) {
                Sleep(50);
            }
            return;
        }
    }
    std::printf("== no browse dialog\n");
}

// The finish page's one check box: the one that starts the player.
BOOL CALLBACK clearCheckBox(HWND child, LPARAM) {
    LONG style = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
    if (classOf(child) == "Button" && (style == BS_AUTOCHECKBOX || style == BS_CHECKBOX) &&
        SendMessageA(child, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        SendMessageA(child, BM_CLICK, 0, 0);
    }
    return TRUE;
}

// The test's player lets go of the plug-in by ending; it names its process
// in the file once it is about to.
void waitForPlayerToEnd(const std::string &released) {
    waitForFile(released, 30000);
    unsigned long id = 0;
    if (std::FILE *file = std::fopen(released.c_str(), "r")) {
        if (std::fscanf(file, "%lu", &id) != 1) {
            id = 0;
        }
        std::fclose(file);
    }
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id)) {
        WaitForSingleObject(process, 30000);
        CloseHandle(process);
    }
}

void answerMessage(const Screen &box, const Options &options, bool &released) {
    HWND retry = GetDlgItem(box.window, IDRETRY);
    if (retry != nullptr && !options.releaseFile.empty() && !released) {
        if (std::FILE *file = std::fopen(options.releaseFile.c_str(), "w")) {
            std::fclose(file);
        }
        released = true;
        waitForPlayerToEnd(options.releaseFile + ".released");
        click(retry);
        return;
    }
    // Whether to quit: yes, as only a walk that cancels is asked.
    HWND answer = GetDlgItem(box.window, IDYES);
    answer = answer != nullptr ? answer : GetDlgItem(box.window, IDCANCEL);
    click(answer != nullptr ? answer : GetDlgItem(box.window, IDOK));
}

// A screen that stays as it is this long after its button was pressed, or
// more screens than any walk has (a folder page that refuses the folder and
// its message, over and over), end the walk.
const DWORD STUCK_MS = 15000;
const int MAX_SCREENS = 12;

int walk(const Options &options, HANDLE process) {
    bool browsed = false;
    bool released = false;
    Screen last;
    DWORD lastChange = GetTickCount();
    int screens = 0;
    for (int idle = 0; idle < 3;) {
        Screen screen;
        if (!stableScreen(screen, 2000)) {
            // Nothing of the plug-in's on the screen: done once the program
            // (or the copy of itself that an uninstaller runs) has gone.
            if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
                ++idle;
            }
            continue;
        }
        idle = 0;
        if (screen.window == last.window && screen.texts == last.texts) {
            if (GetTickCount() - lastChange > STUCK_MS) {
                std::printf("== stuck\n");
                TerminateProcess(process, 1);
                break;
            }
            continue; // a page still at work
        }
        last = screen;
        lastChange = GetTickCount();
        if (++screens > MAX_SCREENS) {
            std::printf("== too many screens\n");
            TerminateProcess(process, 1);
            break;
        }
        if (!screen.isWizard) {
            announce(screen, "message");
            answerMessage(screen, options, released);
            continue;
        }
        announce(screen, "page");
        if (options.browse && !browsed && findDescendant(screen.window, ID_FOLDER) != nullptr) {
            browsed = true;
            browseOnce(screen);
        }
        if (options.noRun) {
            EnumChildWindows(screen.window, clearCheckBox, 0);
        }
        HWND next = GetDlgItem(screen.window, options.cancel ? IDCANCEL : ID_NEXT);
        if (next != nullptr && IsWindowEnabled(next)) {
            click(next);
        }
    }
    DWORD code = 0;
    WaitForSingleObject(process, 10000);
    GetExitCodeProcess(process, &code);
    return static_cast<int>(code);
}

} // namespace

int main(int argc, char **argv) {
    Options options;
    int i = 1;
    for (; i < argc && argv[i][0] == '-' && argv[i][1] == '-'; ++i) {
        if (std::strcmp(argv[i], "--browse") == 0) {
            options.browse = true;
        } else if (std::strcmp(argv[i], "--no-run") == 0) {
            options.noRun = true;
        } else if (std::strcmp(argv[i], "--cancel") == 0) {
            options.cancel = true;
        } else if (std::strcmp(argv[i], "--release") == 0 && i + 1 < argc) {
            options.releaseFile = argv[++i];
        }
    }
    if (i >= argc) {
        std::fprintf(stderr, "usage: installer_pages [--browse] [--no-run] [--release FILE] "
                             "PROGRAM [ARGS...]\n");
        return 2;
    }
    // Quoted where they hold a blank, but for /D= and _?=, which NSIS reads
    // to the end of the line as they stand.
    for (; i < argc; ++i) {
        std::string argument = argv[i];
        bool quote = argument.find(' ') != std::string::npos && argument.rfind("/D=", 0) != 0 &&
                     argument.rfind("_?=", 0) != 0;
        if (!options.commandLine.empty()) {
            options.commandLine += ' ';
        }
        options.commandLine += quote ? '"' + argument + '"' : argument;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<char> commandLine(options.commandLine.begin(), options.commandLine.end());
    commandLine.push_back('\0');
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("cannot start %s\n", options.commandLine.c_str());
        return 2;
    }
    int code = walk(options, process.hProcess);
    std::printf("exit %d\n", code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
