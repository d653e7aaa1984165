/*
 * Replaces glibc's malloc family and every operator new and delete with versions that record the
 * call in thread-local counters and then forward to glibc's internal `__libc_*` allocator. Under a
 * sanitizer, it installs a hook in the sanitizer's allocator instead. ScopedAllocationCounter
 * takes a snapshot of the thread's running total and reports the difference.
 * ScopedCallerAllocationCounter sets a thread-local code range and tallies the allocations whose
 * immediate caller, the return address of the replacement, lies in it. Frees are forwarded and
 * never counted.
 */
#include "AllocationCounter.h"

#include <cerrno>
#include <new>

// glibc's own allocator, which the replacements below forward to.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);
}

namespace
{
// Picks which of the two caller tallies a matched allocation goes to.
enum class Via { operatorNew, mallocFamily };

// Never reset, so each counter works from its own start value and nested counters on one thread
// each see every allocation since their own start.
thread_local std::size_t allocationsOnThisThread = 0;
// Number of live ScopedAllocationCounter instances on this thread; the total grows only while this
// is above zero.
thread_local int activeCounters = 0;

// The caller counter of this thread; one at a time.
thread_local CodeRange watchedCode;
thread_local std::size_t watchedViaOperatorNew = 0;
thread_local std::size_t watchedViaMallocFamily = 0;

// `caller` is the replacement's own return address: the code that called it.
inline void noteAllocation (const void* caller, Via via) noexcept
{
    if (activeCounters > 0)
        ++allocationsOnThisThread;

    // The default range {0, 0} contains no address, because `end` is exclusive, so nothing is
    // tallied while no caller counter is alive.
    if (watchedCode.contains (caller))
        ++(via == Via::operatorNew ? watchedViaOperatorNew : watchedViaMallocFamily);
}

#if ! TAVORIN_SANITIZER_ALLOCATES
// A zero size asks for one byte so that `new` still returns a distinct non-null pointer; failure
// throws, because a throwing operator new may not return null.
void* allocateOrThrow (std::size_t size)
{
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

// Allocated through `__libc_memalign`, so the plain `__libc_free` in every operator delete can
// release it.
void* allocateAlignedOrThrow (std::size_t size, std::align_val_t alignment)
{
    if (auto* p = __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}
#endif
} // namespace

// The start value is read when the counter is built, so only allocations made after that count.
ScopedAllocationCounter::ScopedAllocationCounter() : startCount (allocationsOnThisThread) { ++activeCounters; }
ScopedAllocationCounter::~ScopedAllocationCounter() { --activeCounters; }
// For example, a total of 5 at construction and 8 now gives 3.
std::size_t ScopedAllocationCounter::count() const noexcept { return allocationsOnThisThread - startCount; }

// The tallies are zeroed and the range replaced, so a second instance on the same thread restarts
// the first one's tallies.
ScopedCallerAllocationCounter::ScopedCallerAllocationCounter (CodeRange code)
{
    watchedViaOperatorNew = 0;
    watchedViaMallocFamily = 0;
    watchedCode = code;
}

// Restoring the empty range stops the tallying.
ScopedCallerAllocationCounter::~ScopedCallerAllocationCounter() { watchedCode = {}; }
std::size_t ScopedCallerAllocationCounter::viaOperatorNew() const noexcept { return watchedViaOperatorNew; }
std::size_t ScopedCallerAllocationCounter::viaMallocFamily() const noexcept { return watchedViaMallocFamily; }

#if TAVORIN_SANITIZER_ALLOCATES
// The sanitizer runtime's allocator calls this after every allocation, from any code in the process.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                         void (*) (const volatile void*));

namespace
{
// The caller is unknown here and nullptr is passed in its place, so only the per-thread total
// reliably takes these allocations.
void onSanitizerAllocation (const volatile void*, std::size_t) { noteAllocation (nullptr, Via::mallocFamily); }
void onSanitizerFree (const volatile void*) {}

// Runs during static initialisation, so the hook is installed before any test runs; the bool only
// gives the call a place at namespace scope.
[[maybe_unused]] const bool sanitizerHookInstalled =
    __sanitizer_install_malloc_and_free_hooks (onSanitizerAllocation, onSanitizerFree) != 0;
} // namespace
#else
 // A macro rather than a helper, so the return address is taken inside each replacement; a helper
 // would see the replacement itself as the caller.
 #define TAVORIN_CALLER __builtin_return_address (0)

extern "C"
{
void* malloc (std::size_t size)
{
    // Counted before forwarding, so a failed allocation counts too.
    noteAllocation (TAVORIN_CALLER, Via::mallocFamily);
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation (TAVORIN_CALLER, Via::mallocFamily);
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // Counted on every call, whatever `p` and `size` are.
    noteAllocation (TAVORIN_CALLER, Via::mallocFamily);
    return __libc_realloc (p, size);
}

// Not counted: the counters measure allocations only.
void free (void* p) { __libc_free (p); }

void* memalign (std::size_t alignment, std::size_t size)
{
    noteAllocation (TAVORIN_CALLER, Via::mallocFamily);
    return __libc_memalign (alignment, size);
}

// Served by memalign like the other aligned forms, so `__libc_free` releases it.
void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation (TAVORIN_CALLER, Via::mallocFamily);
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation (TAVORIN_CALLER, Via::mallocFamily);
    *result = __libc_memalign (alignment, size);
    // `*result` is written on failure too; ENOMEM is reported only when the allocator returned
    // null.
    return *result != nullptr ? 0 : ENOMEM;
}
}

// operator new and delete: libstdc++'s would call the malloc above too, but then the caller seen
// would be libstdc++, not the code that said `new`.
void* operator new (std::size_t size)
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return allocateOrThrow (size);
}

void* operator new[] (std::size_t size)
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return allocateOrThrow (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    // The nothrow forms return null on failure instead of throwing.
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return __libc_malloc (size == 0 ? 1 : size);
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new[] (std::size_t size, std::align_val_t alignment)
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return allocateAlignedOrThrow (size, alignment);
}

void* operator new (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    noteAllocation (TAVORIN_CALLER, Via::operatorNew);
    return __libc_memalign (static_cast<std::size_t> (alignment), size == 0 ? 1 : size);
}

// Every form ignores size and alignment and frees with `__libc_free`, which matches every form of
// new allocating through `__libc_malloc` or `__libc_memalign`.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t) noexcept { __libc_free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
#endif
