#pragma once

// The icons the interface draws, as characters of the icon font (Font Awesome 4.7).
namespace ripen::content::glyph {

inline constexpr const char* kBell = "\uf0f3";
inline constexpr const char* kBin = "\uf1f8";
inline constexpr const char* kBomb = "\uf1e2";
inline constexpr const char* kCalendar = "\uf073";
inline constexpr const char* kCheck = "\uf00c";
inline constexpr const char* kClose = "\uf00d";
inline constexpr const char* kCog = "\uf013";
inline constexpr const char* kCoin = "\uf111";
inline constexpr const char* kDot = "\uf111";  // circle, as the coin
inline constexpr const char* kFacebook = "\uf09a";
inline constexpr const char* kGift = "\uf06b";
inline constexpr const char* kHand = "\uf25a";
inline constexpr const char* kHome = "\uf015";
inline constexpr const char* kInfo = "\uf129";
inline constexpr const char* kLeaderboard = "\uf080";  // bar-chart
inline constexpr const char* kLock = "\uf023";
inline constexpr const char* kNext = "\uf054";  // chevron-right
inline constexpr const char* kPause = "\uf04c";
inline constexpr const char* kPlay = "\uf04b";
inline constexpr const char* kPower = "\uf011";  // power-off
inline constexpr const char* kPrevious = "\uf053";  // chevron-left
inline constexpr const char* kPrivacy = "\uf132";
inline constexpr const char* kRestart = "\uf01e";
inline constexpr const char* kSound = "\uf028";
inline constexpr const char* kStar = "\uf005";
inline constexpr const char* kStatistics = "\uf201";  // line-chart
inline constexpr const char* kTrophy = "\uf091";
inline constexpr const char* kTwitter = "\uf099";
inline constexpr const char* kUndo = "\uf0e2";
inline constexpr const char* kUnlocked = "\uf058";  // check-circle
inline constexpr const char* kUsers = "\uf0c0";
inline constexpr const char* kWand = "\uf0d0";

}  // namespace ripen::content::glyph
