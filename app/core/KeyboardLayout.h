// The PC keyboard the user has: selects which FM-7 key map is in force.
#pragma once

enum class KeyboardLayout { JA, US };
