// The enabled flag in the host's INI file: read at init, written at quit.
#ifndef ZOLMIRAK_SETTINGS_SETTINGS_H
#define ZOLMIRAK_SETTINGS_SETTINGS_H

// Where the flag is kept in the host's INI file.
constexpr char SETTINGS_SECTION[] = "Zolmirak Lyrics Plugin";
constexpr char ENABLED_KEY[] = "BEN";

void loadSettings();
void saveSettings();

#endif
