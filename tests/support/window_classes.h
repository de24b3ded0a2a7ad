// The system's class names of a pop-up menu's window and a dialog's, which
// the tests look for among a thread's windows.
#ifndef ZOLMIRAK_TESTS_WINDOW_CLASSES_H
#define ZOLMIRAK_TESTS_WINDOW_CLASSES_H

constexpr char MENU_WINDOW_CLASS[] = "#32768";
constexpr char DIALOG_WINDOW_CLASS[] = "#32770";

#endif
