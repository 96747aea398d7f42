# Included by cpack once per generator. CPack's DEB generator finds the shared libraries the
# program needs with dpkg-shlibdeps (and spots the program with file); without dpkg-shlibdeps it
# only says so in passing and writes a package that does not depend on Qt, which installs
# cleanly and then cannot start. Stop instead.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(korvella_missing "")
    foreach(tool_and_package dpkg-shlibdeps:dpkg-dev file:file)
        string(REPLACE ":" ";" tool_and_package ${tool_and_package})
        list(GET tool_and_package 0 tool)
        list(GET tool_and_package 1 package)
        find_program(korvella_tool_${tool} ${tool})
        if(NOT korvella_tool_${tool})
            list(APPEND korvella_missing "${tool} (package ${package})")
        endif()
    endforeach()
    if(korvella_missing)
        list(JOIN korvella_missing " and " korvella_missing_text)
        message(FATAL_ERROR
            "korvella: cannot build the Debian package: ${korvella_missing_text} not found, and "
            "without them the package would not depend on the Qt libraries it needs. Install "
            "what is missing (bash scripts/deps.sh build does) and run cpack again.")
    endif()
endif()
