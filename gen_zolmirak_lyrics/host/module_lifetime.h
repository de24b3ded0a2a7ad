// The module's own lifetime beside the host's LoadLibrary and FreeLibrary:
// a reference it takes on itself while code of it may be called that the
// host does not know of, and a pin for the rest of the process while the
// host must not free it.
#ifndef ZOLMIRAK_HOST_MODULE_LIFETIME_H
#define ZOLMIRAK_HOST_MODULE_LIFETIME_H

#include <windows.h>

// The plug-in's own module, whatever the host wrote into the record.
HINSTANCE ownModule();

// Keeps the module loaded, whatever the host frees, while the hook is in a
// window's chain; given back by init and quit only.
void takeOwnReference();
void giveBackOwnReference();

// Pins the module for the rest of the process where quit may not let it go.
void pinWhileNeeded();

#endif
