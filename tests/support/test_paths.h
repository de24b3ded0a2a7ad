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
// code page, or else the tests' own folder below, made if need be. Empty
// where none of them can be had. ZOLMIRAK_TEST_TEMP_UNFIT=1 takes the
// temporary folder for one that neither name fits, as a Cyrillic user name
// on an English Windows without short names gives; =2 takes the tests' own
// folder away too.
std::string ansiTempFolder();

// The tests' own folder, whose name is ASCII: ProgramData's "Zolmirak
// Lyrics tests N", where N is the process id of the run of the tests that
// this process belongs to (the kit's runner that started it, or else this
// process, which its own children then join). Another run beside it in the
// same Windows has a folder of its own, which that run may remove at any
// time. The first call names the run.
std::wstring ownSettingsFolder();

// This run's own folder, removed once empty.
void removeOwnSettingsFolder();

#endif
