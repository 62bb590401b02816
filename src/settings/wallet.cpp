/*
 * Reads and writes the balance through the configuration store, keeping no copy of its own.
 */
#include "settings/wallet.h"

#include "settings/configuration_director.h"
#include "settings/stored_values.h"

namespace hf {

std::int32_t Wallet::balance() { return ConfigurationDirector::Player::Money(); }

std::int32_t Wallet::credit(std::int64_t amount) {
  const std::int32_t money = balance();
  if (amount <= 0) return money;
  const std::int32_t after = addClamped(money, amount);
  ConfigurationDirector::Player::setMoney(after);
  return after;
}

bool Wallet::canPay(std::int64_t price) { return price >= 0 && balance() >= price; }

bool Wallet::pay(std::int64_t price) {
  if (!canPay(price)) return false;
  // canPay has bounded the price to 0..balance, so negating it cannot overflow: 500 held and a
  // price of 200 stores 300.
  ConfigurationDirector::Player::setMoney(addClamped(balance(), -price));
  return true;
}

}  // namespace hf
