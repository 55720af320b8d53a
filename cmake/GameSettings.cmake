# Build settings of the game: the outbound links and the ad networks' keys and identifiers,
# shared by the desktop and the browser builds.
set(TESSARO_GAME_LINK "https://tessaro.example/play" CACHE STRING "The game's store page (rate, share)")
set(TESSARO_MAIL_LINK "https://tessaro.example" CACHE STRING "The maker's web page")
set(TESSARO_SOCIAL_LINK "https://tessaro.example/community" CACHE STRING "The maker's social page")
set(TESSARO_OTHER_GAMES_LINK "https://tessaro.example/games" CACHE STRING "The store page of the maker's other games")
set(TESSARO_RATE_NOW_LINK "https://tessaro.example/rate" CACHE STRING "The store page the rate dialog's rate-now button opens")
set(TESSARO_APPLOVIN_SDK_KEY "tessaro-house-network-sdk-key-00000000000000000000000000000000000000000000000000000000"
    CACHE STRING "The AppLovin SDK key (86 characters)")
set(TESSARO_ADMOB_APP_ID "ca-app-pub-0000000000000000~0000000000" CACHE STRING "The AdMob application identifier")
set(TESSARO_ADMOB_INTERSTITIAL_ID "ca-app-pub-0000000000000000/0000000001" CACHE STRING "The AdMob interstitial ad unit")
set(TESSARO_ADMOB_REWARDED_ID "ca-app-pub-0000000000000000/0000000002" CACHE STRING "The AdMob rewarded-video ad unit")
set(TESSARO_ADMOB_TEST_DEVICE_ID "00000000000000000000000000000000" CACHE STRING "The AdMob test device (32 hex digits)")

function(tessaro_game_settings target kind)
  target_compile_definitions(${target} ${kind}
    TESSARO_GAME_LINK="${TESSARO_GAME_LINK}"
    TESSARO_MAIL_LINK="${TESSARO_MAIL_LINK}"
    TESSARO_SOCIAL_LINK="${TESSARO_SOCIAL_LINK}"
    TESSARO_OTHER_GAMES_LINK="${TESSARO_OTHER_GAMES_LINK}"
    TESSARO_RATE_NOW_LINK="${TESSARO_RATE_NOW_LINK}"
    TESSARO_APPLOVIN_SDK_KEY="${TESSARO_APPLOVIN_SDK_KEY}"
    TESSARO_ADMOB_APP_ID="${TESSARO_ADMOB_APP_ID}"
    TESSARO_ADMOB_INTERSTITIAL_ID="${TESSARO_ADMOB_INTERSTITIAL_ID}"
    TESSARO_ADMOB_REWARDED_ID="${TESSARO_ADMOB_REWARDED_ID}"
    TESSARO_ADMOB_TEST_DEVICE_ID="${TESSARO_ADMOB_TEST_DEVICE_ID}")
endfunction()
