/*
 * Outside address-sanitizer builds, replaces global operator new and delete with malloc and free,
 * counting calls to new between start and stop.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
long allocations = 0;

}  // namespace

void StartCountingAllocations()
{
    allocations = 0;
    counting = true;
}

long StopCountingAllocations()
{
    counting = false;
    return allocations;
}

#if defined(__SANITIZE_ADDRESS__)

bool AllocationsCanBeCounted()
{
    return false;
}

#else

bool AllocationsCanBeCounted()
{
    return true;
}

void *operator new(std::size_t size)
{
    if (counting)
        ++allocations;
    // A zero size asks for one byte, since malloc(0) may return null, which here means failure.
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void *p) noexcept
{
    std::free(p);
}

void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

#endif
