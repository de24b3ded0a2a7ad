// The plug-in's menus and dialogs in a run: a thread timer, which their
// loops dispatch like the host's own loop, works each one once as the step
// says and ends one that stays open.
#include "explorer_run.h"

#include "modal_driver.h"
#include "resource.h"
#include "search_commands.h"
#include "tray_notify.h"
#include "window_classes.h"

namespace {

// A menu or dialog left open this long is a hang.
const DWORD MODAL_LIMIT_MS = 4000;

void workMenu(HWND menu) {
    const unsigned plan = run.step.action != nullptr && run.step.action->kind == ACT_RIGHT_PRESS
                              ? planOf(*run.step.action).menuPlan
                              : MENU_DISMISSED;
    if (plan < 3) {
        for (unsigned i = 0; i <= plan; ++i) {
            pressKey(menu, VK_DOWN);
        }
        pressKey(menu, VK_RETURN);
        run.modal.menuChoice = COMMAND_IDS[plan];
        return;
    }
    if (plan == MENU_EVENTS_INSIDE) {
        run.model.nestedBegins();
        sendTagged(run.current, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
        sendTagged(run.current, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_RBUTTONDOWN);
        sendTagged(run.current, WM_COMMAND, ID_ALL_GOOGLE, 0);
        run.model.nestedEnds();
    }
    pressKey(menu, VK_ESCAPE);
}

void workDialog(HWND dialog) {
    run.modal.dialogSeen = true;
    run.modal.dialogSince = GetTickCount();
    if (!run.model.running) {
        fail("a dialog opened after quit");
    }
    bool checked = IsDlgButtonChecked(dialog, IDC_ENABLED) == BST_CHECKED;
    if (checked != (run.model.enabled != 0)) {
        fail("the dialog's box does not show the flag");
    }
    const StepPlan plan = planOf(*run.step.action);
    for (uint32_t i = 0; i < plan.clicks; ++i) {
        checked = !checked;
        clickDialogButton(dialog, IDC_ENABLED);
        run.model.click(checked);
    }
    if (plan.pressInside) {
        run.search.expect(true, run.current, ID_OFFICIAL_SITE);
        sendTagged(run.current, WM_TRAY_NOTIFY, TRAY_ICON_UID, WM_LBUTTONDOWN);
    }
    pressKey(dialog, plan.enter ? VK_RETURN : VK_ESCAPE);
}

void onMenuTick(HWND menu) {
    if (run.modal.menusWorked < run.modal.menusOpened) {
        // Marked before the menu is worked, since the messages sent inside it can let another tick
        // in, which must not work the same menu again.
        run.modal.menusWorked = run.modal.menusOpened;
        if (!run.model.running) {
            fail("a menu is open after quit");
        }
        workMenu(menu);
    } else if (GetTickCount() - run.modal.menuSince > MODAL_LIMIT_MS) {
        fail("a menu stayed open");
        EndMenu();
    }
}

void onDialogTick(HWND dialog) {
    if (dialog != run.modal.dialogWorked && run.step.action != nullptr &&
        run.step.action->kind == ACT_CONFIG) {
        run.modal.dialogWorked = dialog;
        workDialog(dialog);
    } else if (dialog != run.modal.dialogWorked) {
        // Noting the handle reports the dialog once; noting the time gives it the usual limit
        // before it is ended.
        run.modal.dialogWorked = dialog;
        run.modal.dialogSince = GetTickCount();
        fail("a dialog opened outside config");
    } else if (GetTickCount() - run.modal.dialogSince > MODAL_LIMIT_MS) {
        fail("a dialog stayed open");
        EndDialog(dialog, 0);
    }
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    if (HWND menu = ownWindow(MENU_WINDOW_CLASS, nullptr)) {
        onMenuTick(menu);
    }
    if (HWND dialog = ownWindow(DIALOG_WINDOW_CLASS, nullptr)) {
        onDialogTick(dialog);
    }
}

} // namespace

void onMenuOpening() {
    ++run.modal.menusOpened;
    run.modal.menuSince = GetTickCount();
    if (run.model.running && !run.modal.menuAllowed) {
        fail("a menu opened where the plug-in must not act");
    }
}

void startWorkingModals() {
    SetTimer(nullptr, 0, 10, onTick);
}
