// The enabled flag in the host's INI file: read at init, written at quit.
#ifndef ZOLMIRAK_SETTINGS_SETTINGS_H
#define ZOLMIRAK_SETTINGS_SETTINGS_H

void loadSettings();
void saveSettings();

#endif
