# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer, for the test build that
# scripts/test.sh makes in build-sanitize; ThreadSanitizer, for the one it makes in build-tsan.
#
# Every target compiles and links with both sanitizers: the static library, the bundles (shared
# objects that the test host loads, linked to the same shared runtime), the tests, the tools and
# the generators that run during the build. Every executable carries its runtime options
# (sanitizers/RuntimeOptions.cpp.in): any report stops the process with an error, so the test that
# ran it fails, and a run by hand behaves as under ctest.
#
# Include before the first target; call tavorin_sanitize_executables() after the last.

option(TAVORIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(TAVORIN_SANITIZE_THREADS "Build with ThreadSanitizer" OFF)

if(TAVORIN_SANITIZE AND TAVORIN_SANITIZE_THREADS)
    message(FATAL_ERROR "ThreadSanitizer cannot be combined with AddressSanitizer: use a build folder for each")
endif()

if(TAVORIN_SANITIZE)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "TAVORIN_SANITIZE needs GCC or Clang")
    endif()

    set(TAVORIN_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    add_compile_options(${TAVORIN_SANITIZER_FLAGS} -fno-omit-frame-pointer)
    add_link_options(${TAVORIN_SANITIZER_FLAGS})
    message(STATUS "Sanitizers: ${TAVORIN_SANITIZER_FLAGS}")
endif()

if(TAVORIN_SANITIZE_THREADS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        message(FATAL_ERROR "TAVORIN_SANITIZE_THREADS needs GCC or Clang")
    endif()

    set(TAVORIN_SANITIZER_FLAGS -fsanitize=thread)
    add_compile_options(${TAVORIN_SANITIZER_FLAGS} -fno-omit-frame-pointer)
    add_link_options(${TAVORIN_SANITIZER_FLAGS})
    message(STATUS "Sanitizers: ${TAVORIN_SANITIZER_FLAGS}")
endif()

# Fuzz targets (tests/fuzz): Clang's libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer,
# every target instrumented for the fuzzer's coverage. A build of its own (build-fuzz): the coverage
# makes the DSP far too slow for the test suite.
option(TAVORIN_FUZZ "Build the libFuzzer targets (needs Clang)" OFF)

if(TAVORIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TAVORIN_FUZZ needs Clang (CMAKE_CXX_COMPILER=clang++)")
    endif()

    set(TAVORIN_FUZZ_FLAGS -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
    add_compile_options(${TAVORIN_FUZZ_FLAGS} -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    # scripts/fuzz.sh builds only the fuzz targets; a whole build of the folder also links the
    # bundles, which with the coverage sections takes GNU ld over a quarter of an hour, lld seconds.
    add_link_options(-fuse-ld=lld)
    message(STATUS "Fuzzing: ${TAVORIN_FUZZ_FLAGS}")
endif()

# The executables made in `directory` and below it.
function(tavorin_executables_below directory out_var)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    set(found)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE")
            list(APPEND found ${target})
        endif()
    endforeach()

    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        tavorin_executables_below("${subdirectory}" below)
        list(APPEND found ${below})
    endforeach()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# Gives every executable of the project the sanitizers' runtime options.
function(tavorin_sanitize_executables)
    if(NOT TAVORIN_SANITIZE AND NOT TAVORIN_SANITIZE_THREADS)
        return()
    endif()

    set(TAVORIN_SANITIZER_SUPPRESSIONS "${CMAKE_SOURCE_DIR}/cmake/sanitizers/suppressions.txt")
    set(TAVORIN_THREAD_SANITIZER_SUPPRESSIONS "${CMAKE_SOURCE_DIR}/cmake/sanitizers/thread-suppressions.txt")
    set(options_source "${CMAKE_BINARY_DIR}/sanitizers/RuntimeOptions.cpp")
    configure_file("${CMAKE_SOURCE_DIR}/cmake/sanitizers/RuntimeOptions.cpp.in" "${options_source}" @ONLY)

    tavorin_executables_below("${CMAKE_SOURCE_DIR}" executables)
    foreach(target IN LISTS executables)
        target_sources(${target} PRIVATE "${options_source}")
    endforeach()
endfunction()
