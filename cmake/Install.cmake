# Where `cmake --install` puts every file, in the places distributions and hosts expect; DESTDIR and
# --prefix work as usual. scripts/package.sh makes the Debian package and the portable archive from
# this layout.
include(GNUInstallDirs)

# Debian's name for the package: lower case. Its documentation folder carries the same name.
set(TAVORIN_PACKAGE_NAME tavorinprov3)
set(TAVORIN_INSTALL_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/${TAVORIN_PACKAGE_NAME}")
# Hosts search <prefix>/lib/vst3 and <prefix>/lib/lv2, never a multiarch library folder, so these
# do not follow CMAKE_INSTALL_LIBDIR.
set(TAVORIN_INSTALL_VST3DIR lib/vst3 CACHE STRING "Folder for the VST3 bundle, below the prefix")
set(TAVORIN_INSTALL_LV2DIR lib/lv2 CACHE STRING "Folder for the LV2 bundle, below the prefix")

set(packaging "${CMAKE_SOURCE_DIR}/packaging")
set(generated "${CMAKE_BINARY_DIR}/install-files")
file(MAKE_DIRECTORY "${generated}")

# The package's changelog names the version it describes: the two must not drift apart.
file(STRINGS "${packaging}/changelog" newest_entry LIMIT_COUNT 1)
if(NOT newest_entry MATCHES "^${TAVORIN_PACKAGE_NAME} \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog does not start with an entry for version ${PROJECT_VERSION}")
endif()

install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:TavorinProV3_VST3,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "${TAVORIN_INSTALL_VST3DIR}" USE_SOURCE_PERMISSIONS)
install(DIRECTORY "$<GENEX_EVAL:$<TARGET_PROPERTY:TavorinProV3_LV2,JUCE_PLUGIN_ARTEFACT_FILE>>"
        DESTINATION "${TAVORIN_INSTALL_LV2DIR}" USE_SOURCE_PERMISSIONS)
install(TARGETS TavorinProV3_Standalone tavorin-render tavorin-demo RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(FILES "${packaging}/${TAVORIN_BUNDLE_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${TAVORIN_ICON_THEME_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")

# Manual pages, compressed as man-db and Debian expect. The tools' pages are made from their --help
# at build time, so they say what the built tools do; the Standalone takes no options and its page
# is written by hand.
find_program(HELP2MAN help2man REQUIRED)
set(manual_pages "")

function(tavorin_manual_from_help target summary)
    set(page "${generated}/${target}.1")
    add_custom_command(OUTPUT "${page}.gz"
        COMMAND "${HELP2MAN}" --no-info --section 1 --version-string "${PROJECT_VERSION}" --name "${summary}"
                --output "${page}" "$<TARGET_FILE:${target}>"
        COMMAND gzip -9nf "${page}"
        DEPENDS ${target}
        COMMENT "Making the manual page of ${target} from its --help"
        VERBATIM)
    set(manual_pages ${manual_pages} "${page}.gz" PARENT_SCOPE)
endfunction()

tavorin_manual_from_help(tavorin-render "run audio files through the TavorinProV3 tape machine, or measure it")
tavorin_manual_from_help(tavorin-demo "write generated music to try the TavorinProV3 tape machine on")

configure_file("${packaging}/TavorinProV3.1.in" "${generated}/TavorinProV3.1" @ONLY)
add_custom_command(OUTPUT "${generated}/TavorinProV3.1.gz"
    COMMAND gzip -9nkf "${generated}/TavorinProV3.1"
    DEPENDS "${generated}/TavorinProV3.1"
    VERBATIM)
configure_file("${packaging}/changelog" "${generated}/changelog" COPYONLY)
add_custom_command(OUTPUT "${generated}/changelog.gz"
    COMMAND gzip -9nkf "${generated}/changelog"
    DEPENDS "${generated}/changelog"
    VERBATIM)
add_custom_target(tavorin-install-files ALL
    DEPENDS ${manual_pages} "${generated}/TavorinProV3.1.gz" "${generated}/changelog.gz")

install(FILES ${manual_pages} "${generated}/TavorinProV3.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
install(FILES "${CMAKE_SOURCE_DIR}/LICENSE" "${packaging}/copyright" "${generated}/changelog.gz"
        DESTINATION "${TAVORIN_INSTALL_DOCDIR}")
