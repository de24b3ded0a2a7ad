#include "config_dialog.h"

#include "plugin.h"
#include "resource.h"
#include "tray_icon.h"

namespace {

void onInitDialog(HWND dialog) {
    CheckDlgButton(dialog, IDC_ENABLED, pluginState.enabled != 0 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, IDC_ENABLED, "Enabled");
    SetWindowTextA(dialog, "Zolmirak Lyrics Plugin");
}

// The change takes effect at once; it reaches the INI file at quit.
void onCommand(HWND dialog, WORD id) {
    if (id == IDC_ENABLED) {
        pluginState.enabled = static_cast<int>(IsDlgButtonChecked(dialog, IDC_ENABLED));
        refreshTrayIcon();
    }
    if (id == IDOK || id == IDCANCEL) {
        EndDialog(dialog, 0);
    }
}

} // namespace

void pluginConfig() {
    DialogBoxParamA(plugin.hDllInstance, MAKEINTRESOURCEA(IDD_CONFIG), plugin.hwndParent,
                    configDialogProc, 0);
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
