// The numbers by which the notification icon's events reach the host main
// window: the icon's id and the private message it sends there.
#ifndef ZOLMIRAK_HOST_TRAY_NOTIFY_H
#define ZOLMIRAK_HOST_TRAY_NOTIFY_H

#define TRAY_ICON_UID 1024
#define WM_TRAY_NOTIFY 3731

#endif
