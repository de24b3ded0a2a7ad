// The record that the host sees, which init and quit serve.
#ifndef ZOLMIRAK_HOST_PLUGIN_H
#define ZOLMIRAK_HOST_PLUGIN_H

#include "winamp_sdk.h"

extern winampGeneralPurposePlugin plugin;

#endif
