#pragma once

// Under ThreadSanitizer an editor takes a second or more to open and close: the tests that open
// hundreds of them open a tenth as many there, each still against running audio.
namespace test
{
#if defined(__SANITIZE_THREAD__)
inline constexpr int editorCycleDivisor = 10;
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
inline constexpr int editorCycleDivisor = 10;
 #else
inline constexpr int editorCycleDivisor = 1;
 #endif
#else
inline constexpr int editorCycleDivisor = 1;
#endif

constexpr int editorCycles (int cycles) { return cycles / editorCycleDivisor; }
} // namespace test
