#pragma once

#include <span>
#include <string_view>

namespace capshot {

// Every text ID the game's labels and screens look up. Each group is one X-list, so the constants and
// the full list used by the language-file checks can never drift apart. Every language file under
// Localizations/ defines every ID listed here, and nothing else.

// In-play caption, star target captions and the pause panel. UI_LEVEL is followed by a space and the
// level number by the play caption; screens that own the word order use UI_LEVEL_NUMBER.
#define CAPSHOT_TEXT_IDS_PLAY(X) \
  X(UI_LEVEL)                    \
  X(UI_LEVEL_NUMBER)             \
  X(UI_COLLECT_STARS)            \
  X(UI_COLLECT_ALL_STARS)        \
  X(UI_PAUSE)                    \
  X(UI_RESUME)

// Hints over the tutorial levels (first bottle, the gem level, milk and energy drink levels).
#define CAPSHOT_TEXT_IDS_TUTORIAL(X) \
  X(UI_TUTORIAL_TAP_BOTTLE)          \
  X(UI_TUTORIAL_COLLECT_STARS)       \
  X(UI_TUTORIAL_BREAK_GLASS)         \
  X(UI_TUTORIAL_MILK_FIRST)          \
  X(UI_TUTORIAL_ENERGY_FIRST)

// The hint offer and what a hint shows: the next bottle, then when to touch it ({0}: seconds).
#define CAPSHOT_TEXT_IDS_HINTS(X) \
  X(UI_HINT_TITLE)                \
  X(UI_HINT_BOTTLE_MESSAGE)       \
  X(UI_HINT_TIMING_TITLE)         \
  X(UI_HINT_TIMING_MESSAGE)       \
  X(UI_HINT_FOR_GEMS)             \
  X(UI_HINT_WATCH_VIDEO)          \
  X(UI_HINT_AFTER_VISIBLE)        \
  X(UI_HINT_AFTER_TAP)            \
  X(UI_HINT_AFTER_LANDING)        \
  X(UI_HINT_AFTER_MOVER)

// End screen of a level: titles, the next/retry/replay/home buttons and the extra offers.
#define CAPSHOT_TEXT_IDS_RESULT(X) \
  X(UI_LEVEL_PASSED)               \
  X(UI_ALL_LEVELS_DONE)            \
  X(UI_LEVEL_FAILED)               \
  X(UI_NEXT)                       \
  X(UI_RETRY)                      \
  X(UI_REPLAY)                     \
  X(UI_HOME)                       \
  X(UI_SKIP_LEVEL)                 \
  X(UI_NEXT_GIFT)                  \
  X(UI_OPEN_GIFT)                  \
  X(UI_MORE_GEMS)                  \
  X(UI_MORE_STARS)

// Home screen, settings panel (sound, music, language, Discord) and the quit confirmation.
#define CAPSHOT_TEXT_IDS_HOME(X) \
  X(UI_PLAY)                     \
  X(UI_CHAPTERS)                 \
  X(UI_STORE)                    \
  X(UI_SETTINGS)                 \
  X(UI_SOUND)                    \
  X(UI_MUSIC)                    \
  X(UI_ON)                       \
  X(UI_OFF)                      \
  X(UI_LANGUAGE)                 \
  X(UI_DISCORD)                  \
  X(UI_MORE_GAMES)               \
  X(UI_EXIT_TITLE)               \
  X(UI_EXIT_MESSAGE)             \
  X(UI_QUIT)                     \
  X(UI_SOON_TITLE)               \
  X(UI_SOON_MESSAGE)

// Buttons and notices shared by every popup, the loading indicator and the offline notice.
#define CAPSHOT_TEXT_IDS_COMMON(X) \
  X(UI_OK)                         \
  X(UI_YES)                        \
  X(UI_NO)                         \
  X(UI_CANCEL)                     \
  X(UI_CLOSE)                      \
  X(UI_LOADING)                    \
  X(UI_NOTICE)                     \
  X(UI_OFFLINE)                    \
  X(UI_OFFLINE_HINT)               \
  X(UI_TRY_AGAIN_LATER)

// The rate panel and the end screen's rate button.
#define CAPSHOT_TEXT_IDS_RATE(X) \
  X(UI_RATE_US)                  \
  X(UI_RATE_TITLE)               \
  X(UI_RATE_MESSAGE)             \
  X(UI_RATE_NOW)                 \
  X(UI_RATE_THANKS)

// Chapter cards, the locked-chapter popup (unlock by stars or by gems) and the level screen.
// UI_EPISODE is followed by a space and the chapter number.
#define CAPSHOT_TEXT_IDS_CHAPTERS(X) \
  X(UI_EPISODE)                      \
  X(UI_CHAPTER_LOCKED)               \
  X(UI_CHAPTER_UNLOCK_BY_STARS)      \
  X(UI_CHAPTER_UNLOCK_BY_GEMS)       \
  X(UI_UNLOCK)                       \
  X(UI_LEVEL_LOCKED)                 \
  X(UI_COMING_SOON)

// Bottle store: tabs, tile states, rarity tiers, the gem shortage popup and the shop tab's offers.
#define CAPSHOT_TEXT_IDS_STORE(X) \
  X(UI_TAB_FACES)                 \
  X(UI_TAB_COLORS)                \
  X(UI_TAB_THEMES)                \
  X(UI_TAB_SHOP)                  \
  X(UI_BUY)                       \
  X(UI_USE)                       \
  X(UI_IN_USE)                    \
  X(UI_OWNED)                     \
  X(UI_NEW)                       \
  X(UI_FREE)                      \
  X(UI_TIER_COMMON)               \
  X(UI_TIER_RARE)                 \
  X(UI_TIER_EPIC)                 \
  X(UI_TIER_LEGENDARY)            \
  X(UI_NOT_ENOUGH_GEMS)           \
  X(UI_NOT_ENOUGH_GEMS_MESSAGE)   \
  X(UI_GET_GEMS)                  \
  X(UI_FREE_GEMS)                 \
  X(UI_FREE_GEMS_VIDEO)           \
  X(UI_STAR_PACK)                 \
  X(UI_NEW_THEME)

// Spin wheel and unlock slot. The slot titles a colour prize UI_UNLOCKED_COLOR and a face prize
// UI_COMPLETED, so UI_COMPLETED reads as the face-unlock title.
#define CAPSHOT_TEXT_IDS_SPIN(X) \
  X(UI_UNLOCKED_COLOR)           \
  X(UI_COMPLETED)                \
  X(UI_SPIN)                     \
  X(UI_SPIN_WHEEL)               \
  X(UI_SPIN_AGAIN)               \
  X(UI_YOU_WON)                  \
  X(UI_TRY_IT_ON)                \
  X(UI_ALL_UNLOCKED)

// Rewarded videos, the daily free gems button (UI_COLLECT once the wait is over) and the ad overlay's
// countdown and close button.
#define CAPSHOT_TEXT_IDS_ADS(X) \
  X(UI_COLLECT)                 \
  X(UI_DAILY_FREE_GEMS)         \
  X(UI_NEXT_FREE_GEMS)          \
  X(UI_WATCH_VIDEO)             \
  X(UI_VIDEO_NOT_READY)         \
  X(UI_REWARD_GEMS)             \
  X(UI_AD_LABEL)                \
  X(UI_AD_REWARD_IN)            \
  X(UI_AD_CLOSES_IN)            \
  X(UI_AD_CLOSE)

// Facebook login, invites and their rewards, the gifting tabs and screenshot sharing.
// UI_FB_INVITE_MESSAGE is the invite request's message; UI_GIFT_MESSAGE the gift message ({0}: sender).
#define CAPSHOT_TEXT_IDS_SOCIAL(X) \
  X(UI_FB_LOGIN)                   \
  X(UI_FB_LOGOUT)                  \
  X(UI_FB_LOGIN_FAILED)            \
  X(UI_FB_CONNECT)                 \
  X(UI_FB_CONNECT_REWARD)          \
  X(UI_FB_INVITE)                  \
  X(UI_FB_INVITE_REWARD)           \
  X(UI_FB_INVITE_MESSAGE)          \
  X(UI_FB_INVITE_ERROR)            \
  X(UI_FRIENDS)                    \
  X(UI_GIFT_TAB_SEND)              \
  X(UI_GIFT_TAB_INBOX)             \
  X(UI_GIFT_SEND)                  \
  X(UI_GIFT_SENT)                  \
  X(UI_GIFT_EMPTY)                 \
  X(UI_GIFT_NOT_LOGGED_IN)         \
  X(UI_GIFT_MESSAGE)               \
  X(UI_SHARE)                      \
  X(UI_SHARE_TITLE)                \
  X(UI_SHARE_REWARD)

// The cloud save's conflict dialog: the copy on this device or the one saved online.
#define CAPSHOT_TEXT_IDS_CLOUD(X) \
  X(UI_CLOUD_CONFLICT_TITLE)      \
  X(UI_CLOUD_CONFLICT_MESSAGE)    \
  X(UI_CLOUD_KEEP_DEVICE)         \
  X(UI_CLOUD_KEEP_ONLINE)

#define CAPSHOT_TEXT_IDS(X)    \
  CAPSHOT_TEXT_IDS_PLAY(X)     \
  CAPSHOT_TEXT_IDS_TUTORIAL(X) \
  CAPSHOT_TEXT_IDS_HINTS(X)    \
  CAPSHOT_TEXT_IDS_RESULT(X)   \
  CAPSHOT_TEXT_IDS_HOME(X)     \
  CAPSHOT_TEXT_IDS_COMMON(X)   \
  CAPSHOT_TEXT_IDS_RATE(X)     \
  CAPSHOT_TEXT_IDS_CHAPTERS(X) \
  CAPSHOT_TEXT_IDS_STORE(X)    \
  CAPSHOT_TEXT_IDS_SPIN(X)     \
  CAPSHOT_TEXT_IDS_ADS(X)      \
  CAPSHOT_TEXT_IDS_SOCIAL(X)   \
  CAPSHOT_TEXT_IDS_CLOUD(X)

// The IDs as constants: Localization::GetTextWithID(TextIds::UI_LEVEL).
struct TextIds {
#define CAPSHOT_DECLARE_TEXT_ID(name) static constexpr const char* name = #name;
  CAPSHOT_TEXT_IDS(CAPSHOT_DECLARE_TEXT_ID)
#undef CAPSHOT_DECLARE_TEXT_ID

  // Every ID above, in declaration order.
  static std::span<const std::string_view> All();
  // True for an ID of the list.
  static bool Contains(std::string_view id);
};

}  // namespace capshot
