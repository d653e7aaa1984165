#pragma once

#include <cstddef>
#include <cstdint>

#include "Sanitizers.h"

#define TAVORIN_SANITIZER_ALLOCATES (TAVORIN_ADDRESS_SANITIZER || TAVORIN_THREAD_SANITIZER)

// Address and thread sanitizers bring their own allocator, which must stay in charge: under them the
// replacements below are left out and the counters count through the sanitizer's allocation hook,
// which sees every allocation in the process, loaded plug-ins included. Only the caller of an
// allocation is then unknown, so ScopedCallerAllocationCounter counts nothing.
#if TAVORIN_SANITIZER_ALLOCATES
 #define TAVORIN_KNOWS_ALLOCATION_CALLERS 0
#else
 #define TAVORIN_KNOWS_ALLOCATION_CALLERS 1
#endif

// Counts heap allocations made on the calling thread while an instance is alive. The test binary
// replaces malloc and its family and operator new (or hooks a sanitizer's allocator), so nothing
// escapes: operator new, JUCE's HeapBlock, strings. Code in a loaded plug-in calls these
// replacements only when the executable exports them (see the host tests in tests/CMakeLists.txt).
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter();
    ~ScopedAllocationCounter();

    std::size_t count() const noexcept;

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

private:
    std::size_t startCount;
};

// A span of machine code, such as the executable code of one loaded shared object.
struct CodeRange
{
    std::uintptr_t begin = 0, end = 0;

    bool contains (const void* address) const noexcept
    {
        const auto a = reinterpret_cast<std::uintptr_t> (address);
        return begin <= a && a < end;
    }

    bool isEmpty() const noexcept { return begin >= end; }
};

// Counts, on the calling thread, the allocations whose immediate caller lies in `code`, split by
// the function called: proves whose replacements a loaded plug-in's own code reaches.
class ScopedCallerAllocationCounter
{
public:
    explicit ScopedCallerAllocationCounter (CodeRange code);
    ~ScopedCallerAllocationCounter();

    std::size_t viaOperatorNew() const noexcept;
    std::size_t viaMallocFamily() const noexcept;

    ScopedCallerAllocationCounter (const ScopedCallerAllocationCounter&) = delete;
    ScopedCallerAllocationCounter& operator= (const ScopedCallerAllocationCounter&) = delete;
};
