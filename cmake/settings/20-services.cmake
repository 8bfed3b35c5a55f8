# Identifiers of the game at the phone services: analytics, leaderboards, achievements, stores.

zuno_setting(analyticsApiKey "ZN4Q7R2M9X5T8K3B6W1P" "Analytics API key (20 upper-case letters and digits), both platforms")

zuno_setting(androidScoreLeaderboardId "ZUNO0LEADERS0001SC" "Android leaderboard of run scores")
zuno_setting(androidComboLeaderboardId "ZUNO0LEADERS0001CB" "Android leaderboard of best combos")
zuno_setting(iosScoreLeaderboardId "zuno.leaderboard.score" "iOS leaderboard category of run scores")
zuno_setting(iosComboLeaderboardId "zuno.leaderboard.combo" "iOS leaderboard category of best combos")

# Achievement identifiers, the same on both platforms: 18 characters, the first 13 from one
# service project (sharing their first 16 characters), the other 10 from a second one.
set(_zuno_ach_a "ZUNO0ACHIEVE0001")
set(_zuno_ach_b "ZUNO0ACHIEVE0002")
zuno_setting(achievementPellorir "${_zuno_ach_a}01" "Achievement Pellorir")
zuno_setting(achievementLittleMexican "${_zuno_ach_a}02" "Achievement LittleMexican")
zuno_setting(achievementLittleFlerk "${_zuno_ach_a}03" "Achievement LittleFlerk")
zuno_setting(achievementBigMexican "${_zuno_ach_a}04" "Achievement BigMexican")
zuno_setting(achievementMasterLaSombrero "${_zuno_ach_a}05" "Achievement MasterLaSombrero")
zuno_setting(achievementLittleBigFlerk "${_zuno_ach_a}06" "Achievement LittleBigFlerk")
zuno_setting(achievementTavuni "${_zuno_ach_a}07" "Achievement Tavuni")
zuno_setting(achievementBigDribbler "${_zuno_ach_a}08" "Achievement BigDribbler")
zuno_setting(achievementDribbleMaster "${_zuno_ach_a}09" "Achievement DribbleMaster")
zuno_setting(achievementLittleBigSpender "${_zuno_ach_a}10" "Achievement LittleBigSpender")
zuno_setting(achievementYouLittleRunner "${_zuno_ach_a}11" "Achievement YouLittleRunner")
zuno_setting(achievementNoSkill "${_zuno_ach_a}12" "Achievement NoSkill")
zuno_setting(achievementLittlePerfectSombrero "${_zuno_ach_a}13" "Achievement LittlePerfectSombrero")
zuno_setting(achievementLittleGoldDigger "${_zuno_ach_b}01" "Achievement LittleGoldDigger")
zuno_setting(achievementLittleCoward "${_zuno_ach_b}02" "Achievement LittleCoward")
zuno_setting(achievementLittlePerfectCollector "${_zuno_ach_b}03" "Achievement LittlePerfectCollector")
zuno_setting(achievementLittleJumper "${_zuno_ach_b}04" "Achievement LittleJumper")
zuno_setting(achievementLittlePerformer "${_zuno_ach_b}05" "Achievement LittlePerformer")
zuno_setting(achievementLittleMexicanBird "${_zuno_ach_b}06" "Achievement LittleMexicanBird")
zuno_setting(achievementGOAL "${_zuno_ach_b}07" "Achievement GOAL")
zuno_setting(achievementPackWinner "${_zuno_ach_b}08" "Achievement PackWinner")
zuno_setting(achievementMoneyMachine "${_zuno_ach_b}09" "Achievement MoneyMachine")
zuno_setting(achievementLittleBragger "${_zuno_ach_b}10" "Achievement LittleBragger")

# The app in the stores, for the review popup.
zuno_setting(iosAppStoreId "1598372406" "The app's identifier in the iOS store")
zuno_setting(androidAppStoreId "com.zunogames.vornets" "The app's package name in the Android store")
zuno_setting(androidReviewStores "google" "Android stores offered by the review popup, comma-separated")
