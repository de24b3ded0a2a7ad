// The test programs' own paths, which go through the W functions: their
// folder may hold characters that the ANSI code page cannot name (a
// Cyrillic user name on an English Windows). Only what the plug-in itself
// is handed is ANSI.
#ifndef ZOLMIRAK_TESTS_TEST_PATHS_H
#define ZOLMIRAK_TESTS_TEST_PATHS_H

#include <string>

// A path from the environment, as Windows sees it; Unix paths are mapped
// to Wine's drive Z:.
std::wstring windowsPathFromEnvironment(const char *name);

// This program's own path, and its folder, ending in a backslash.
std::wstring programPath();
std::wstring programFolder();

// A folder for the settings files that the plug-in reads with the A
// functions, ending in a backslash, as the ANSI code page writes it: the
// temporary folder, by its short name where its long one does not fit that
// code page, or else a folder of the tests' own whose name is ASCII
// (ProgramData's "Zolmirak Lyrics tests", made if need be). Empty where none
// of them can be had. ZOLMIRAK_TEST_TEMP_UNFIT=1 takes the temporary folder
// for one that neither name fits, as a Cyrillic user name on an English
// Windows without short names gives; =2 takes the tests' own folder away too.
std::string ansiTempFolder();

// The tests' own folder of ansiTempFolder(), removed once empty.
void removeOwnSettingsFolder();

#endif
