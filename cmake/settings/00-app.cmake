zuno_setting(appName "Zuno" "Name of the game, shown in the window title")
