# The program's identity, declared once. CMakeLists.txt includes this before project();
# src/KorvellaInfo.h.in carries it to the code and the packaging reads it from the build.
# Run as a script (cmake -P cmake/Identity.cmake), it writes the same values as shell
# assignments, which scripts/identity.sh hands to the scripts and tests.
set(KORVELLA_NAME Korvella)
set(KORVELLA_VERSION 1.0)
set(KORVELLA_EXE_NAME korvella)
set(KORVELLA_APP_ID example.korvella.Korvella)

if(CMAKE_SCRIPT_MODE_FILE)
    foreach(name KORVELLA_NAME KORVELLA_VERSION KORVELLA_EXE_NAME KORVELLA_APP_ID)
        # Single-quoted: the values are plain words, and no shell expands them.
        if("${${name}}" MATCHES "'")
            message(FATAL_ERROR "${name} holds a single quote")
        endif()
        execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${name}='${${name}}'")
    endforeach()
endif()
