// Counts the allocations made through operator new (and so new[],
// std::string, std::vector, std::function and the shared pointers) between
// a start and a stop. The replacement operators live in their own
// translation unit, so the compiler never pairs a new expression it sees
// with the malloc and free behind them.
#pragma once

// False in a sanitizer build: the sanitizer's allocator owns operator new
// there (the GL driver's libraries bind to it), so a replacement here would
// pair its frees with the sanitizer's allocations.
bool AllocationsCanBeCounted();

void StartCountingAllocations();

// The number of allocations since StartCountingAllocations.
long StopCountingAllocations();
