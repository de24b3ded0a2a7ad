/*
 * Compares one recorded tray call field by field with the values that the shell must get, and
 * gathers every mismatch in one text. Size, window and id are compared whatever the operation, the
 * remaining fields for NIM_ADD only, so an empty result vouches for no more than the fields
 * compared.
 */
#include "icon_calls.h"

#include <shellapi.h>

namespace {

const DWORD FIRST_VERSION_SIZE = 88;
const UINT ADD_FLAGS = NIF_MESSAGE | NIF_ICON | NIF_TIP;
const char TIP[] = "Show Zolmirak Lyrics";

std::string number(unsigned long value) {
    return std::to_string(value);
}

} // namespace

std::string iconCallFault(const TrayCall &call, HWND window) {
    std::string fault;
    // Appends instead of returning at the first mismatch, so a call with two faults reads like
    // "cbSize 504; uID 1".
    const auto wrong = [&](bool isWrong, const std::string &what) {
        if (isWrong) {
            fault += (fault.empty() ? "" : "; ") + what;
        }
    };
    wrong(call.size != FIRST_VERSION_SIZE, "cbSize " + number(call.size));
    wrong(call.window != window, "another window than the player's main window");
    wrong(call.id != ICON_ID, "uID " + number(call.id));
    if (call.operation == NIM_ADD) {
        wrong(call.flags != ADD_FLAGS, "uFlags " + number(call.flags) +
                                           ", not NIF_MESSAGE | "
                                           "NIF_ICON | NIF_TIP");
        wrong(call.callbackMessage != ICON_CALLBACK_MESSAGE,
              "uCallbackMessage " + number(call.callbackMessage));
        wrong(call.icon == nullptr, "no image");
        wrong(call.tip != TIP, "the tip \"" + call.tip + "\"");
    }
    return fault;
}
