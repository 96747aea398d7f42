# The platform layer, the window and the program. Included from src/.

add_library(korvella_platform STATIC
    platform/Forms.cpp platform/StdCtrls.cpp platform/ExtCtrls.cpp platform/ComCtrls.cpp
    platform/Spin.cpp platform/Accessibility.cpp)
target_include_directories(korvella_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# Only Spin.cpp uses the runtime (the count box's conversion); no header exposes it.
target_link_libraries(korvella_platform PUBLIC Qt6::Widgets PRIVATE korvella_runtime korvella_warnings)

add_library(korvella_window STATIC window/Unit1.cpp)
target_link_libraries(korvella_window PUBLIC korvella_platform korvella_drill PRIVATE korvella_warnings)
# The artwork is drawn by packaging/art/make_art.py; its output is committed.
qt_add_resources(korvella_window korvella_images PREFIX /korvella BASE window/images
                 FILES window/images/about.png window/images/icon32.png
                 OUTPUT_TARGETS korvella_resource_targets)
# rcc's generated source is not ours to lint.
if(korvella_resource_targets)
    set_target_properties(${korvella_resource_targets} PROPERTIES CXX_CLANG_TIDY "" CXX_CPPCHECK "")
endif()

add_executable(korvella Project1.cpp)
target_link_libraries(korvella PRIVATE korvella_window korvella_warnings)
set_target_properties(korvella PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# Bind every symbol at start-up, so the whole relocation table can be made read-only (full RELRO).
target_link_options(korvella PRIVATE LINKER:-z,relro LINKER:-z,now)
