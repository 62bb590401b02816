/*
 * Keeps the shared binding set in a function-local static, built on the first call to registered()
 * and returned by reference, so callers change the same set.
 */
#include "platform/input/input_bindings.h"

namespace hf {

InputBindings& InputBindings::registered() {
  static InputBindings bindings;
  return bindings;
}

}  // namespace hf
