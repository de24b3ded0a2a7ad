// Resource ids shared by the resource script and the code.
#ifndef ZOLMIRAK_RESOURCES_RESOURCE_H
#define ZOLMIRAK_RESOURCES_RESOURCE_H

#define IDD_CONFIG 101
#define IDI_TRAY 104
#define IDC_ENABLED 1000

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif
