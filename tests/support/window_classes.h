// The system's class names of the windows that the tests look for among a
// thread's windows.
#ifndef ZOLMIRAK_TESTS_WINDOW_CLASSES_H
#define ZOLMIRAK_TESTS_WINDOW_CLASSES_H

constexpr char MENU_WINDOW_CLASS[] = "#32768";   // a pop-up menu's, as TrackPopupMenu shows it
constexpr char DIALOG_WINDOW_CLASS[] = "#32770"; // a dialog box's

#endif
