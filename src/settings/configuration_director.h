// The cached configuration store: the player's durable settings under dotted keys ("Player.Money"),
// read from the preference store at most once a run and written through to it at once. The first
// read of a key writes what it found (or the default) back, so from then on the key exists.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hf {

class PrefStore;
class Log;

class ConfigurationDirector {
 public:
  ConfigurationDirector() = delete;

  // The store the caches stand in front of. A different store than before (another run, a test)
  // empties the caches, since they mirrored the old one. Without a store, values live in the caches only.
  static void bind(PrefStore* store, Log* log = nullptr);
  static PrefStore* store() { return store_; }
  // Back to the first state: no store, empty caches (tests, and a fresh start of the app).
  static void resetStatics();

  static float GetFloat(const std::string& prefName, float defaultValue);
  static void SetFloat(const std::string& prefName, float newValue);
  static std::string GetString(const std::string& prefName, const std::string& defaultValue);
  static void SetString(const std::string& prefName, const std::string& newValue);
  static std::int32_t GetInt(const std::string& prefName, std::int32_t defaultValue);
  static void SetInt(const std::string& prefName, std::int32_t newValue);
  static bool GetBool(const std::string& prefName, bool defaultValue);
  static void SetBool(const std::string& prefName, bool newValue);

  // The typed settings, one fixed key and default each. Player::Money is the wallet: change it by
  // reading, adding or subtracting, and writing it back.
  struct Player {
    static std::string Name() { return GetString("Player.Name", ""); }
    static void setName(const std::string& v) { SetString("Player.Name", v); }
    static std::int32_t Money() { return GetInt("Player.Money", 0); }
    static void setMoney(std::int32_t v) { SetInt("Player.Money", v); }
    static std::int32_t Coins() { return GetInt("Player.Coins", 0); }
    static void setCoins(std::int32_t v) { SetInt("Player.Coins", v); }
    static std::int32_t BestScore() { return GetInt("Player.BestScore", 0); }
    static void setBestScore(std::int32_t v) { SetInt("Player.BestScore", v); }
    static float DefaultHue() { return 62.f; }
    static float Hue() { return GetFloat("Player.Hue", DefaultHue()); }
    static void setHue(float v) { SetFloat("Player.Hue", v); }
    static bool HasSeenTutorial() { return GetBool("Player.HasSeenTutorial", false); }
    static void setHasSeenTutorial(bool v) { SetBool("Player.HasSeenTutorial", v); }
  };
  struct Audio {
    static float DefaultSFXVolume() { return 0.5f; }
    static float SFXVolume() { return GetFloat("Audio.SFXVolume", DefaultSFXVolume()); }
    static void setSFXVolume(float v) { SetFloat("Audio.SFXVolume", v); }
    static float DefaultMusicVolume() { return 0.4f; }
    static float MusicVolume() { return GetFloat("Audio.MusicVolume", DefaultMusicVolume()); }
    static void setMusicVolume(float v) { SetFloat("Audio.MusicVolume", v); }
  };
  struct NetworkSettings {
    static std::string GameName() { return GetString("Network.GameName", "My Game"); }
    static void setGameName(const std::string& v) { SetString("Network.GameName", v); }
    static std::int32_t DefaultPort() { return 12345; }
    static std::int32_t Port() { return GetInt("Network.Port", DefaultPort()); }
    static void setPort(std::int32_t v) { SetInt("Network.Port", v); }
  };
  struct Unlocks {
    static bool Enabled() { return GetBool("Unlocks.Enabled", false); }
    static void setEnabled(bool v) { SetBool("Unlocks.Enabled", v); }
  };

  // What the caches hold (tests and the inspector read them).
  static const std::unordered_map<std::string, float>& cachedFloatProps() { return floats_; }
  static const std::unordered_map<std::string, std::string>& cachedStringProps() { return strings_; }
  static const std::unordered_map<std::string, std::int32_t>& cachedIntProps() { return ints_; }

 private:
  static void keepAside(const std::string& prefName, const std::string& raw, const char* expected);
  static void warn(const std::string& line);

  static inline PrefStore* store_ = nullptr;
  static inline Log* log_ = nullptr;
  static inline std::unordered_map<std::string, float> floats_;
  static inline std::unordered_map<std::string, std::string> strings_;
  static inline std::unordered_map<std::string, std::int32_t> ints_;
};

}  // namespace hf
