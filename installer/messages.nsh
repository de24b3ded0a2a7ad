; Every text of the installer and the uninstaller, in English and Russian.

!define SETUP_DESCRIPTION_ENGLISH "${PRODUCT} ${VERSION} setup and uninstaller"
!define SETUP_DESCRIPTION_RUSSIAN "Установка и удаление ${PRODUCT} ${VERSION}"

LangString DirectoryTitle ${LANG_ENGLISH} "Choose the Winamp folder"
LangString DirectoryTitle ${LANG_RUSSIAN} "Выбор папки Winamp"
LangString DirectorySubtitle ${LANG_ENGLISH} "The plug-in goes into the Plugins folder of the player's folder."
LangString DirectorySubtitle ${LANG_RUSSIAN} "Плагин ставится в папку Plugins папки проигрывателя."
LangString DirectoryTop ${LANG_ENGLISH} "Setup will install ${PRODUCT} into the Plugins folder of the Winamp folder below. To use another Winamp, choose its folder."
LangString DirectoryTop ${LANG_RUSSIAN} "Программа установит ${PRODUCT} в папку Plugins той папки Winamp, что указана ниже. Чтобы установить плагин в другой Winamp, выберите его папку."
LangString DirectoryTopNoPlayer ${LANG_ENGLISH} "Setup found no Winamp on this computer. If Winamp is installed, choose its folder below; the folder shown is where Winamp usually goes."
LangString DirectoryTopNoPlayer ${LANG_RUSSIAN} "Программа установки не нашла Winamp на этом компьютере. Если Winamp установлен, выберите его папку ниже; указана папка, куда Winamp обычно устанавливается."
LangString DirectoryDestination ${LANG_ENGLISH} "Winamp folder"
LangString DirectoryDestination ${LANG_RUSSIAN} "Папка Winamp"
; The text of the Browse dialog.
LangString ^DirBrowseText ${LANG_ENGLISH} "Select the folder that Winamp is installed in:"
LangString ^DirBrowseText ${LANG_RUSSIAN} "Выберите папку, в которую установлен Winamp:"

; Wine's message box cuts the last character off its widest line when that
; line is Cyrillic, so each Russian message ends in a no-break space, which
; shows as nothing, after its full stop.
LangString NoPlayer ${LANG_ENGLISH} "There is no winamp.exe in$\r$\n$INSTDIR$\r$\n$\r$\nChoose the folder that Winamp is installed in."
LangString NoPlayer ${LANG_RUSSIAN} "В папке$\r$\n$INSTDIR$\r$\nнет файла winamp.exe.$\r$\n$\r$\nВыберите папку, в которую установлен Winamp.${U+A0}"
LangString InUseInstall ${LANG_ENGLISH} "Winamp is running and is using the plug-in.$\r$\n$\r$\nClose Winamp, then press Retry."
LangString InUseInstall ${LANG_RUSSIAN} "Winamp запущен и использует плагин.$\r$\n$\r$\nЗакройте Winamp и нажмите «Повторить».${U+A0}"
LangString CancelledInstall ${LANG_ENGLISH} "Nothing was installed.$\r$\n$\r$\nClose Winamp, then run this installer again to install the plug-in."
LangString CancelledInstall ${LANG_RUSSIAN} "Ничего не установлено.$\r$\n$\r$\nЗакройте Winamp и запустите установку ещё раз, чтобы установить плагин.${U+A0}"
LangString CopyFailed ${LANG_ENGLISH} "The plug-in could not be copied into $INSTDIR\Plugins."
LangString CopyFailed ${LANG_RUSSIAN} "Не удалось скопировать плагин в папку $INSTDIR\Plugins."

LangString FinishTitle ${LANG_ENGLISH} "${PRODUCT} is installed"
LangString FinishTitle ${LANG_RUSSIAN} "${PRODUCT} установлен"
LangString FinishText ${LANG_ENGLISH} "Unless you switched it on before, the plug-in is off. To switch it on:$\r$\n$\r$\n1. Restart Winamp.$\r$\n2. Open Preferences, Plug-ins, General Purpose.$\r$\n3. Select $\"${PLAYER_LIST_NAME}$\" and press Configure.$\r$\n4. Tick $\"Enabled$\": the icon appears in the notification area.$\r$\n$\r$\nOn Windows 10 and 11 a new icon first hides behind the ^ arrow by the clock. To show it, switch it on in Settings, Personalization, Taskbar: $\"Other system tray icons$\" (11), $\"Select which icons appear on the taskbar$\" (10). A press on it opens a search."
LangString FinishText ${LANG_RUSSIAN} "Если плагин не включали раньше, он выключен. Чтобы включить его:$\r$\n$\r$\n1. Перезапустите Winamp.$\r$\n2. Откройте Preferences, Plug-ins, General Purpose.$\r$\n3. Выберите «${PLAYER_LIST_NAME}» и нажмите Configure.$\r$\n4. Отметьте «Enabled»: в области уведомлений появится значок.$\r$\n$\r$\nВ Windows 10 и 11 новый значок сначала скрыт за стрелкой ^ у часов. Включите его в «Параметры», «Персонализация», «Панель задач»: «Другие значки в области уведомлений» (11), «Выберите значки, отображаемые в панели задач» (10). Нажатие на значок открывает поиск."
LangString FinishRun ${LANG_ENGLISH} "Start Winamp now"
LangString FinishRun ${LANG_RUSSIAN} "Запустить Winamp"

LangString InUseUninstall ${LANG_ENGLISH} "Winamp is running and is using the plug-in, so it cannot be removed.$\r$\n$\r$\nClose Winamp, then press Retry."
LangString InUseUninstall ${LANG_RUSSIAN} "Winamp запущен и использует плагин, поэтому плагин нельзя удалить.$\r$\n$\r$\nЗакройте Winamp и нажмите «Повторить».${U+A0}"
LangString CancelledUninstall ${LANG_ENGLISH} "Nothing was removed.$\r$\n$\r$\nClose Winamp, then run the uninstaller again to remove the plug-in."
LangString CancelledUninstall ${LANG_RUSSIAN} "Ничего не удалено.$\r$\n$\r$\nЗакройте Winamp и запустите удаление ещё раз, чтобы удалить плагин.${U+A0}"
LangString NothingRemoved ${LANG_ENGLISH} "Nothing was removed: Winamp is using the plug-in."
LangString NothingRemoved ${LANG_RUSSIAN} "Ничего не удалено: Winamp использует плагин."
LangString FolderTooLong ${LANG_ENGLISH} "The path of this folder is too long:$\r$\n$INSTDIR$\r$\n$\r$\nThe plug-in's uninstaller would have a path of 260 characters or more there, and Windows cannot start such a program. Choose a folder with a shorter path."
LangString FolderTooLong ${LANG_RUSSIAN} "Путь этой папки слишком длинный:$\r$\n$INSTDIR$\r$\n$\r$\nПуть программы удаления плагина был бы длиной 260 символов или больше, а такую программу Windows не запускает. Выберите папку с более коротким путём.${U+A0}"
LangString AbortWarning ${LANG_ENGLISH} "Are you sure you want to quit ${PRODUCT} Setup?"
LangString AbortWarning ${LANG_RUSSIAN} "Вы действительно хотите прервать установку ${PRODUCT}?${U+A0}"
LangString AnotherRunning ${LANG_ENGLISH} "Another setup or uninstaller of ${PRODUCT} is running.$\r$\n$\r$\nLet it finish, then run this one again."
LangString AnotherRunning ${LANG_RUSSIAN} "Уже идёт другая установка или удаление ${PRODUCT}.$\r$\n$\r$\nДождитесь её окончания и запустите эту программу ещё раз.${U+A0}"
