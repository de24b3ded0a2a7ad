#include "config_dialog.h"

#include "module_lifetime.h"
#include "plugin_state.h"
#include "resource.h"
#include "tray_icon.h"

namespace {

// DialogBoxParamA disables the owner before the dialog exists, and the host
// may quit at one of the owner's messages that this sends (WM_CANCELMODE,
// WM_ENABLE). A dialog made after quit ends before it is shown.
void onInitDialog(HWND dialog) {
    if (pluginState.stage != STAGE_RUNNING) {
        EndDialog(dialog, 0);
        return;
    }
    pluginState.configDialog = dialog;
    CheckDlgButton(dialog, IDC_ENABLED, pluginState.enabled != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, IDC_ENABLED, "Enabled");
    SetWindowTextA(dialog, "Zolmirak Lyrics Plugin");
}

// The change takes effect at once; it reaches the INI file at quit. After
// quit, a click that is still on its way changes nothing: the setting is
// saved and nothing would remove the icon again.
void onCommand(HWND dialog, WORD id) {
    if (id == IDC_ENABLED && pluginState.stage == STAGE_RUNNING) {
        pluginState.enabled = static_cast<int>(IsDlgButtonChecked(dialog, IDC_ENABLED));
        refreshTrayIcon();
    }
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, 0);
    }
}

} // namespace

// Outside init and quit the dialog does not open: after quit a click
// would add an icon that nothing removes. A second dialog would show the
// flag as it was when it opened; the one already open is brought to the
// front instead. The dialog's loop is a frame of the module's that the host
// may quit inside.
void pluginConfig() {
    if (pluginState.stage != STAGE_RUNNING) {
        return;
    }
    if (pluginState.configDialog != nullptr) {
        SetForegroundWindow(pluginState.configDialog);
        return;
    }
    ++pluginState.activeFrames;
    DialogBoxParamA(ownModule(), MAKEINTRESOURCEA(IDD_CONFIG), pluginState.mainWindow,
                    configDialogProc, 0);
    --pluginState.activeFrames;
    pluginState.configDialog = nullptr;
}

void closeConfigDialog() {
    if (pluginState.configDialog != nullptr) {
        EndDialog(pluginState.configDialog, 0);
    }
}

INT_PTR CALLBACK configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        onInitDialog(dialog);
        break;
    case WM_COMMAND:
        onCommand(dialog, LOWORD(wParam));
        break;
    }
    return FALSE;
}
