#include "TavikButton.h"

namespace Tavik {

Button::~Button() = default;

}  // namespace Tavik
