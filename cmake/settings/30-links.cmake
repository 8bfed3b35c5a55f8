# Web addresses the game opens or sends.
zuno_setting(termsOfUseUrl "https://zuno-game.example/terms" "Terms of use and privacy policy page")
zuno_setting(socialPageUrl "https://zuno-game.example/social" "The game's social page")
zuno_setting(webSiteUrl "https://zuno-game.example/" "The game's web site, sent with shares")
