# Running cross-built tests under wine. One wine prefix serves every unit test of a test run:
# making one takes seconds, and tests started at once against a prefix that does not exist yet
# would each try to make it. A CTest fixture makes it before the first such test and removes it
# (and stops its wineserver) after the last.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(FATAL_ERROR "The Windows tests run under wine: set CMAKE_CROSSCOMPILING_EMULATOR")
endif()

set(KORVELLA_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-unit-tests CACHE INTERNAL "")
set(KORVELLA_WINE_PREFIX_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/wine-prefix.sh CACHE INTERNAL "")

add_test(NAME wine_prefix_make COMMAND bash ${KORVELLA_WINE_PREFIX_SCRIPT} make
                                       ${KORVELLA_WINE_PREFIX})
add_test(NAME wine_prefix_remove COMMAND bash ${KORVELLA_WINE_PREFIX_SCRIPT} remove
                                         ${KORVELLA_WINE_PREFIX})
set_tests_properties(wine_prefix_make PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
set_tests_properties(wine_prefix_remove PROPERTIES FIXTURES_CLEANUP wine_prefix TIMEOUT 60)

# korvella_wine_test(NAME): the test runs in the shared prefix, with no display (these are
# console programs), none of wine's first-start installers, and the LANG the prefix was made
# with (another would change the prefix's locale under the running tests).
function(korvella_wine_test name)
    set_tests_properties(${name} PROPERTIES
        FIXTURES_REQUIRED wine_prefix
        TIMEOUT 120
        ENVIRONMENT "WINEPREFIX=${KORVELLA_WINE_PREFIX};WINEDEBUG=-all;WINEDLLOVERRIDES=mscoree,mshtml=\;winemenubuilder.exe=d;LANG=en_US.UTF-8"
        ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;LC_ALL=unset:;LC_TIME=unset:")
endfunction()
