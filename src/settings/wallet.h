// The player's money, the wallet "Player.Money": every credit and every payment goes through here, so
// no sum of money overflows (the balance stays inside the wallet's 32-bit range, clamped at its ends)
// and no price below zero turns a purchase into a credit.
#pragma once
#include <cstdint>

namespace hf {

struct Wallet {
  Wallet() = delete;

  static std::int32_t balance();
  // Adds a credit (a prize, a game's score) and returns the new balance. A credit below zero takes
  // nothing: money leaves the wallet only by pay().
  static std::int32_t credit(std::int64_t amount);
  // Whether pay(price) would take the price: it is not below zero and the wallet holds it.
  static bool canPay(std::int64_t price);
  // Takes the price when canPay(price); otherwise nothing changes and the answer is false.
  static bool pay(std::int64_t price);
};

}  // namespace hf
