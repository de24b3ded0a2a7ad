// One host sequence, run in this process against the real DLL, with the
// model's promises checked at every step and at every request, menu,
// dialog and shell call inside it.
#ifndef ZOLMIRAK_TESTS_EXPLORER_SEQUENCE_RUN_H
#define ZOLMIRAK_TESTS_EXPLORER_SEQUENCE_RUN_H

#include "host_sequence.h"

#include <windows.h>

#include <string>

// Runs the sequence's actions whose indexes are listed (all of them if
// keep is empty) with the DLL at dllPath, the host naming iniPath as its
// settings file, which the run makes and removes. Returns true if every
// promise held; otherwise false, with the first broken one in *failure.
bool runSequence(const Sequence &sequence, const std::vector<size_t> &keep,
                 const std::wstring &dllPath, const std::string &iniPath, std::string *failure);

// Where the explorer's run of that process has its host's settings file
// (empty where the temporary folder has no name in the ANSI code page,
// which the plug-in takes the path in), and its second copy of the DLL.
std::string settingsPathFor(DWORD processId);
std::wstring secondCopyPathFor(DWORD processId);

#endif
