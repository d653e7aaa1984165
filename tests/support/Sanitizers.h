#pragma once

// Which sanitizer the build runs under, 0 or 1 each: GCC defines __SANITIZE_*__, Clang answers
// __has_feature.
#if defined(__SANITIZE_ADDRESS__)
 #define TAVORIN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define TAVORIN_ADDRESS_SANITIZER 1
 #endif
#endif
#ifndef TAVORIN_ADDRESS_SANITIZER
 #define TAVORIN_ADDRESS_SANITIZER 0
#endif

#if defined(__SANITIZE_THREAD__)
 #define TAVORIN_THREAD_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  #define TAVORIN_THREAD_SANITIZER 1
 #endif
#endif
#ifndef TAVORIN_THREAD_SANITIZER
 #define TAVORIN_THREAD_SANITIZER 0
#endif

namespace test
{
// Under ThreadSanitizer an editor takes a second or more to open and close: the tests that open
// hundreds of them open a tenth as many there, each still against running audio.
inline constexpr int editorCycleDivisor = TAVORIN_THREAD_SANITIZER ? 10 : 1;

constexpr int editorCycles (int cycles) { return cycles / editorCycleDivisor; }
} // namespace test
