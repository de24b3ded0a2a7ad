// The one-checkbox dialog that switches the plug-in on and off.
#ifndef ZOLMIRAK_HOST_CONFIG_DIALOG_H
#define ZOLMIRAK_HOST_CONFIG_DIALOG_H

#include <windows.h>

void pluginConfig();

// Ends the dialog's modal loop if it is open.
void closeConfigDialog();
INT_PTR CALLBACK configDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
