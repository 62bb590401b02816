// Registers every UI component type, so scene files can name them.
#pragma once

namespace hf {
void registerUiTypes();
}
