# JUCE from Debian's package, with this project's fixes for faults of that JUCE release.
#
# Each fix is a patch in patches/juce/ (its first lines say why, and when it can go). At configure
# time the installed modules are copied into the build folder and the patches applied to the copy;
# JUCE's module targets are then made from the copy, so every target (the plug-in formats, tests,
# benchmarks and tools, all through the one static library) compiles the patched sources. The
# installed JUCE is never changed. juceaide, the LV2 helper and JUCE's CMake functions come from
# the package as they are.
#
# Sets TAVORIN_JUCE_MODULES_DIR (the patched copy) and TAVORIN_JUCE_VERSION.

# Debian's JUCEConfig.cmake would add the installed modules as targets, which the copy must take
# the place of. So the package is found the way find_package(JUCE) finds it, but what is loaded is
# its module support file; the rest of JUCEConfig.cmake is done below.
find_package(JUCE CONFIG REQUIRED CONFIGS JUCEModuleSupport.cmake)
include("${JUCE_DIR}/JUCEUtils.cmake")
include("${JUCE_DIR}/LV2_HELPER.cmake")

find_program(TAVORIN_JUCEAIDE juceaide HINTS "${JUCE_DIR}/../../juce" REQUIRED
    DOC "JUCE's build helper, from the same package")
if(NOT TARGET juce::juceaide)
    add_executable(juce::juceaide IMPORTED)
    set_target_properties(juce::juceaide PROPERTIES IMPORTED_LOCATION "${TAVORIN_JUCEAIDE}")
endif()

find_path(TAVORIN_JUCE_INSTALLED_MODULES juce_core/juce_core.h PATH_SUFFIXES share/juce/modules REQUIRED
    DOC "The installed JUCE modules (read only; the build uses a patched copy)")

file(STRINGS "${TAVORIN_JUCE_INSTALLED_MODULES}/juce_core/juce_core.h" juce_version_line
     REGEX "^[ \t]*version:[ \t]*[0-9.]+" LIMIT_COUNT 1)
string(REGEX MATCH "[0-9]+\\.[0-9]+\\.[0-9]+" TAVORIN_JUCE_VERSION "${juce_version_line}")

set(TAVORIN_JUCE_PATCH_DIR "${CMAKE_SOURCE_DIR}/patches/juce")
set(TAVORIN_JUCE_COPY_DIR "${CMAKE_BINARY_DIR}/juce-patched")
set(TAVORIN_JUCE_MODULES_DIR "${TAVORIN_JUCE_COPY_DIR}/modules")
file(GLOB TAVORIN_JUCE_PATCHES CONFIGURE_DEPENDS "${TAVORIN_JUCE_PATCH_DIR}/*.patch")
list(SORT TAVORIN_JUCE_PATCHES)

find_program(TAVORIN_PATCH_PROGRAM patch REQUIRED DOC "GNU patch, to apply patches/juce/*.patch")

# The copy is made anew only when the installed modules or the patches change: a fresh copy keeps
# the installed files' times, so only sources whose text changed get compiled again.
function(_tavorin_juce_copy_fingerprint out_var)
    file(GLOB_RECURSE installed_files LIST_DIRECTORIES false "${TAVORIN_JUCE_INSTALLED_MODULES}/*")
    set(listing "${TAVORIN_JUCE_INSTALLED_MODULES} ${TAVORIN_JUCE_VERSION}\n")
    foreach(file IN LISTS installed_files)
        file(TIMESTAMP "${file}" time "%s" UTC)
        string(APPEND listing "${file} ${time}\n")
    endforeach()
    foreach(patch IN LISTS TAVORIN_JUCE_PATCHES)
        file(SHA256 "${patch}" hash)
        string(APPEND listing "${patch} ${hash}\n")
    endforeach()
    string(SHA256 fingerprint "${listing}")
    set(${out_var} "${fingerprint}" PARENT_SCOPE)
endfunction()

# The source files a patch changes, relative to the modules folder.
function(_tavorin_files_of_patch patch out_var)
    file(STRINGS "${patch}" targets REGEX "^\\+\\+\\+ ")
    set(files)
    foreach(line IN LISTS targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^\t\r]*).*$" "\\1" file "${line}")
        list(APPEND files "${file}")
    endforeach()
    set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# The patch's "Why:" line.
function(_tavorin_reason_of_patch patch out_var)
    file(STRINGS "${patch}" why REGEX "^Why: " LIMIT_COUNT 1)
    string(REGEX REPLACE "^Why: " "" why "${why}")
    set(${out_var} "${why}" PARENT_SCOPE)
endfunction()

function(_tavorin_make_patched_juce_copy fingerprint)
    set(stamp "${TAVORIN_JUCE_COPY_DIR}/fingerprint.txt")
    set(touched_list "${TAVORIN_JUCE_COPY_DIR}/patched-files.txt")

    # Files patched last time, which a fresh copy would give back their old times.
    set(previously_patched)
    if(EXISTS "${touched_list}")
        file(STRINGS "${touched_list}" previously_patched)
    endif()

    file(REMOVE_RECURSE "${TAVORIN_JUCE_COPY_DIR}")
    file(MAKE_DIRECTORY "${TAVORIN_JUCE_COPY_DIR}")
    file(COPY "${TAVORIN_JUCE_INSTALLED_MODULES}/" DESTINATION "${TAVORIN_JUCE_MODULES_DIR}")

    set(patched_files)
    foreach(patch IN LISTS TAVORIN_JUCE_PATCHES)
        get_filename_component(name "${patch}" NAME)
        execute_process(
            COMMAND "${TAVORIN_PATCH_PROGRAM}" -p1 --forward --batch --dry-run -d "${TAVORIN_JUCE_MODULES_DIR}" -i "${patch}"
            RESULT_VARIABLE failed
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT failed)
            execute_process(
                COMMAND "${TAVORIN_PATCH_PROGRAM}" -p1 --forward --batch --quiet --no-backup-if-mismatch
                        -d "${TAVORIN_JUCE_MODULES_DIR}" -i "${patch}"
                RESULT_VARIABLE failed
                OUTPUT_VARIABLE output
                ERROR_VARIABLE output)
        endif()
        if(failed)
            file(REMOVE_RECURSE "${TAVORIN_JUCE_COPY_DIR}")
            message(FATAL_ERROR
                "JUCE patch ${name} no longer applies to JUCE ${TAVORIN_JUCE_VERSION} "
                "(${TAVORIN_JUCE_INSTALLED_MODULES}):\n${output}\n"
                "If this JUCE release has the fix, delete the patch; otherwise make it again against "
                "this release. The installed JUCE is unchanged.")
        endif()
        _tavorin_files_of_patch("${patch}" files)
        list(APPEND patched_files ${files})
    endforeach()

    # Newer than any object built from them, so a patched (or no longer patched) source compiles.
    list(APPEND previously_patched ${patched_files})
    list(REMOVE_DUPLICATES previously_patched)
    foreach(file IN LISTS previously_patched)
        if(EXISTS "${TAVORIN_JUCE_MODULES_DIR}/${file}")
            file(TOUCH "${TAVORIN_JUCE_MODULES_DIR}/${file}")
        endif()
    endforeach()

    list(REMOVE_DUPLICATES patched_files)
    string(REPLACE ";" "\n" patched_lines "${patched_files}")
    file(WRITE "${touched_list}" "${patched_lines}\n")
    file(WRITE "${stamp}" "${fingerprint}\n")
endfunction()

_tavorin_juce_copy_fingerprint(fingerprint)
set(existing_fingerprint "")
if(EXISTS "${TAVORIN_JUCE_COPY_DIR}/fingerprint.txt")
    file(STRINGS "${TAVORIN_JUCE_COPY_DIR}/fingerprint.txt" existing_fingerprint LIMIT_COUNT 1)
endif()
if(NOT existing_fingerprint STREQUAL fingerprint)
    _tavorin_make_patched_juce_copy("${fingerprint}")
endif()

# Configure again when a patch or the installed modules change (a package update).
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    ${TAVORIN_JUCE_PATCHES} "${TAVORIN_JUCE_INSTALLED_MODULES}/juce_core/juce_core.h")

message(STATUS "JUCE ${TAVORIN_JUCE_VERSION} from ${TAVORIN_JUCE_INSTALLED_MODULES}, built from the patched copy in ${TAVORIN_JUCE_MODULES_DIR}")
foreach(patch IN LISTS TAVORIN_JUCE_PATCHES)
    get_filename_component(name "${patch}" NAME)
    _tavorin_reason_of_patch("${patch}" why)
    message(STATUS "  applied ${name}: ${why}")
endforeach()

# The modules, as JUCEConfig.cmake would add them, from the copy.
set(JUCE_MODULES_DIR "${TAVORIN_JUCE_MODULES_DIR}" CACHE INTERNAL "The path to JUCE modules")
file(GLOB juce_module_dirs LIST_DIRECTORIES true "${TAVORIN_JUCE_MODULES_DIR}/juce_*")
list(SORT juce_module_dirs)
juce_add_modules(${juce_module_dirs} ALIAS_NAMESPACE juce)
