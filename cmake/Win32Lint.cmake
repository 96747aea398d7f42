# The lint checks on the Windows build (the windows-lint preset): clang-tidy-14 and cppcheck run
# on every source as MinGW compiles it, with the same .clang-tidy and the same rule as on Linux:
# any finding fails the build.
#
# clang-tidy is told the MinGW target, and is given the C++ library's folders from the cross
# compiler's own search list: clang looks for them under a numbered GCC version and does not
# find Debian's "12-posix" folder by itself. It keeps its own compiler headers (GCC's cannot be
# parsed by clang) and finds MinGW's Windows headers from the target. cppcheck gets the
# definitions the cross compiler makes itself and its Windows API rules.
if(NOT WIN32)
    message(FATAL_ERROR "KORVELLA_WIN32_LINT is for the Windows build (the windows-lint preset)")
endif()
find_program(KORVELLA_CLANG_TIDY clang-tidy-14)
find_program(KORVELLA_CPPCHECK cppcheck)
if(NOT KORVELLA_CLANG_TIDY OR NOT KORVELLA_CPPCHECK)
    message(FATAL_ERROR "The Windows lint needs clang-tidy-14 and cppcheck: "
                        "bash scripts/deps.sh test installs them")
endif()

set(korvella_tidy ${KORVELLA_CLANG_TIDY} --quiet --extra-arg=--target=x86_64-w64-mingw32)
set(korvella_cxx_library_dirs "")
foreach(dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    if(dir MATCHES "/include/c\\+\\+(/|$)")
        list(APPEND korvella_cxx_library_dirs ${dir})
        list(APPEND korvella_tidy --extra-arg=-isystem${dir})
    endif()
endforeach()
if(NOT korvella_cxx_library_dirs)
    message(FATAL_ERROR "The cross compiler named no C++ library folder "
                        "(${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})")
endif()
set(CMAKE_CXX_CLANG_TIDY ${korvella_tidy})

set(CMAKE_CXX_CPPCHECK
    ${KORVELLA_CPPCHECK} --quiet --std=c++20 --platform=win64 --library=windows
    --library=googletest -D_WIN32 -D_WIN64 -D__MINGW32__ -D__MINGW64__ -D__GNUC__=12
    --enable=warning,performance,portability --inline-suppr --suppress=missingIncludeSystem
    --error-exitcode=1)
# clang-tidy reads the compile command as it stands, without the include folders that the MinGW
# platform otherwise moves into a response file.
set(CMAKE_CXX_USE_RESPONSE_FILE_FOR_INCLUDES OFF)
