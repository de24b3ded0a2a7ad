// The host's side of a run: the tests' stand-in for the player with a main
// window for each of the sequence's, the messages that reach them, and what
// the host answers.
#include "expected_search.h"
#include "explorer_run.h"
#include "later_subclass.h"
#include "tray_notify.h"

#include <cstdint>
#include <map>

namespace {

// The serial numbers of the messages sent, and where each arrived.
struct MessageTags {
    uint16_t serial = 0;
    std::map<uint16_t, int> hostSeen;
    std::map<uint16_t, int> otherSeen;
};
MessageTags tags;

const size_t MOST_WINDOWS = 6;

// Messages the driver sends carry a serial number where the plug-in does not
// look (the high words of an icon event's lParam and of a command's wParam),
// and the host answers each with its own result: so it can tell that each
// reached the host's procedure once, and that the host's answer came back.
const LRESULT TAGGED_RESULT = 0x7E000000;

int windowIndex(HWND hwnd) {
    for (size_t i = 0; i < run.windows.size(); ++i) {
        if (run.windows[i] == hwnd && run.model.windows[i].alive) {
            return int(i);
        }
    }
    return -1;
}

uint16_t serialOf(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TRAY_NOTIFY) {
        return HIWORD(lParam);
    }
    if (message == WM_COMMAND) {
        return HIWORD(wParam);
    }
    if (message == HOST_ECHO_MESSAGE || (message == run.taskbarCreated && message != 0)) {
        return uint16_t(wParam);
    }
    // Their lParam's flags are in its high word.
    if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        return LOWORD(lParam);
    }
    return 0;
}

// The host's title answer, with what the search it belongs to must open.
void onTitleRequest(WPARAM entry) {
    if (entry != WPARAM(run.host.script.listPos)) {
        fail("the title was asked for entry " + std::to_string(entry));
    }
    const HostScript &script = run.host.script;
    run.search.answered(
        run.model, expectedUrl(run.search.command, script.titleAnswer ? "" : script.title.c_str()));
}

// What the host does with each message of a window of the run's before it
// answers the plug-in's requests from its script: the quit or init that the
// step puts at that message, the serials, the menu's opening and choices.
bool firstLook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT *answer) {
    const int w = windowIndex(hwnd);
    if (w < 0) {
        return false;
    }
    ++run.step.messages;
    if (message == WM_WA_IPC && lParam == IPC_GETLISTPOS) {
        failIfAny(run.search.startedAt(w, run.model));
    }
    if (run.injection.armed && run.step.action->quitAt == run.step.messages &&
        !run.injection.quitInjected) {
        injectQuit();
    } else if (run.injection.armed && initAtOf(*run.step.action) == run.step.messages) {
        injectInit();
    } else if (run.injection.armed && destroyAtOf(*run.step.action) == run.step.messages) {
        // A player frees its window's data at WM_NCDESTROY: the host's
        // stand-in notes what still comes for the window after it.
        run.injection.windowDestroyed = true;
        destroyWindow(w);
    }
    const uint16_t serial = serialOf(message, wParam, lParam);
    if (serial != 0) {
        ++tags.hostSeen[serial];
        *answer = TAGGED_RESULT | serial;
        return true;
    }
    switch (message) {
    case WM_WA_IPC:
        if (lParam == IPC_GETPLAYLISTTITLE) {
            onTitleRequest(wParam);
        }
        break;
    case WM_INITMENUPOPUP:
        onMenuOpening();
        break;
    case WM_COMMAND:
        ++run.modal.hostCommands;
        break;
    }
    return false;
}

void onSubclassedMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    if (const uint16_t serial = serialOf(message, wParam, lParam)) {
        ++tags.otherSeen[serial];
    }
}

} // namespace

// The host answers the settings file's path from the sequence, and the
// title as the steps set it; a host of one buffer answers both from it.
void startHost(const Sequence &sequence) {
    HostScript &script = run.host.script;
    script.oneBuffer = sequence.oneBuffer;
    switch (sequence.ini) {
    case INI_SMALL_NUMBER:
        script.iniAnswer = 1 + LRESULT(sequence.seed % 0xFFFF);
        break;
    case INI_HIGH_NUMBER:
        script.iniAnswer = LRESULT(highNumber(sequence.seed));
        break;
    case INI_RESERVED:
        script.iniAnswer = run.answers.unreadable.reserved();
        break;
    default:
        script.iniPath = run.answers.iniPath;
    }
    run.host.firstLook = firstLook;
    run.taskbarCreated = RegisterWindowMessageA("TaskbarCreated");
    watchLaterSubclass(onSubclassedMessage);
}

void setTitle(const Action &action) {
    uintptr_t number = 0;
    HostScript &script = run.host.script;
    script.title = titleFor(action, &number);
    switch (planOf(action).title) {
    case TITLE_SHORT:
    case TITLE_LONG:
    case TITLE_HUGE:
        script.titleAnswer.reset();
        break;
    case TITLE_RESERVED:
        script.titleAnswer = run.answers.unreadable.reserved();
        break;
    case TITLE_UNTERMINATED:
        script.titleAnswer = run.answers.unreadable.unterminated();
        break;
    default:
        script.titleAnswer = LRESULT(number);
    }
}

void newWindow(bool unicode) {
    if (run.windows.size() >= MOST_WINDOWS) {
        return;
    }
    if (!createHostWindow(run.host, unicode, SW_SHOWNOACTIVATE)) {
        fail("no new main window");
        return;
    }
    run.windows.push_back(run.host.window);
    run.current = run.model.newWindow();
}

void destroyWindow(int w) {
    if (!run.model.alive(w)) {
        return;
    }
    DestroyWindow(run.windows[w]);
    run.model.destroyWindow(w);
    run.current = -1;
    for (size_t i = 0; i < run.windows.size(); ++i) {
        run.current = run.model.alive(int(i)) ? int(i) : run.current;
    }
}

HWND currentHwnd() {
    return run.current >= 0 ? run.windows[run.current] : nullptr;
}

void subclassOn(bool swallows) {
    if (run.model.alive(run.current) && !run.model.windows[run.current].otherOn) {
        subclassOnTop(run.windows[run.current], swallows);
        run.model.subclassOn(run.current, swallows);
    }
}

void subclassOff() {
    if (run.model.alive(run.current) && run.model.windows[run.current].otherOn) {
        takeSubclassDown(run.windows[run.current]);
        run.model.subclassOff(run.current);
    }
}

void sendTagged(int w, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!run.model.alive(w)) {
        return;
    }
    tags.serial = tags.serial == 0xFFFF ? 1 : tags.serial + 1;
    const uint16_t serial = tags.serial;
    if (message == WM_TRAY_NOTIFY) {
        lParam = MAKELPARAM(lParam, serial);
    } else if (message == WM_QUERYENDSESSION || message == WM_ENDSESSION) {
        lParam = MAKELPARAM(serial, HIWORD(lParam));
    } else if (message == WM_COMMAND) {
        wParam = MAKEWPARAM(wParam, serial);
    } else {
        wParam = serial;
    }
    const bool otherExpected = run.model.otherReached(w);
    const bool hostExpected = message < 0xC000 || run.model.hostReachedByRegistered(w);
    const LRESULT result = SendMessageA(run.windows[w], message, wParam, lParam);
    if (!run.model.alive(w)) {
        // Destroyed inside: the message may have reached the host before.
        if (tags.hostSeen[serial] > 1) {
            fail("a message reached the host's procedure twice");
        }
        return;
    }
    const std::string name = message == WM_TRAY_NOTIFY ? "an icon event"
                             : message == WM_COMMAND   ? "a command"
                                                       : "a message";
    // A subclass that swallows the message answers it with 0 itself.
    if (result != (hostExpected ? TAGGED_RESULT | serial : 0)) {
        fail(name + " did not bring back the host's result");
    }
    if (tags.hostSeen[serial] != (hostExpected ? 1 : 0)) {
        fail(name + " reached the host's procedure " + std::to_string(tags.hostSeen[serial]) +
             " times");
    }
    if (otherExpected && tags.otherSeen[serial] != 1) {
        fail(name + " did not reach the other plug-in's subclass once");
    }
}
