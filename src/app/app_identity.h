// Who the app is, for the parts of the engine that show or file it somewhere: the window's title,
// the per-user data folder's maker and game names, and the words of the store-review prompt.
#pragma once

namespace hf {

inline constexpr const char* kAppTitle = "Hornfield";
inline constexpr const char* kAppMaker = "Quarrelbrook";  // with kAppFolder, names the data folder
inline constexpr const char* kAppFolder = "Hornfield";
inline constexpr const char* kReviewPromptTitle = "Enjoying Hornfield?";
inline constexpr const char* kReviewPromptMessage =
    "This is where the store would ask you to rate the game. Thank you for playing!";

}  // namespace hf
