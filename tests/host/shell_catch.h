// The test double of the shell: the plug-in's calls into shell32 caught in
// this process by replacing the module's imports.
#ifndef ZOLMIRAK_TESTS_SHELL_CATCH_H
#define ZOLMIRAK_TESTS_SHELL_CATCH_H

#include "test_host.h"

// Catches the loaded plug-in's calls of ShellExecuteA: each URL goes into
// host.openedUrls, and host.insideShell runs before the call returns, as a
// message loop runs inside a shell that reaches the browser through DDE.
// With module given, that module's calls (a second copy's) are caught
// instead of host.module's; each module's calls go to the host of its own
// last catch. False if the module does not import the function.
bool catchShellCalls(TestHost &host, HMODULE module = nullptr);

// The same for Shell_NotifyIconA, which still reaches the shell: each call
// goes into host.trayCalls, and host.insideTrayCall runs before it, as the
// messages that other threads send are dispatched while the shell works.
bool catchTrayCalls(TestHost &host, HMODULE module = nullptr);

#endif
