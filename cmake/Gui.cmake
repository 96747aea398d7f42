# The platform layer, the window and the program. Included from src/.

add_library(korvella_platform STATIC
    platform/Forms.cpp platform/StdCtrls.cpp platform/ExtCtrls.cpp platform/ComCtrls.cpp
    platform/Spin.cpp platform/Accessibility.cpp)
target_include_directories(korvella_platform PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
# Only Spin.cpp uses the runtime (the count box's conversion); no header exposes it.
target_link_libraries(korvella_platform PUBLIC Qt6::Widgets PRIVATE korvella_runtime korvella_warnings)

add_library(korvella_window STATIC window/Unit1.cpp)
target_link_libraries(korvella_window PUBLIC korvella_platform korvella_drill PRIVATE korvella_warnings)
# The artwork is drawn by packaging/art/make_art.py; its output is committed. The pictures are
# compiled in as raw pixels, made from those PNGs at build time, so that a start decodes no image
# and looks up no image-format plugin.
add_executable(korvella_embed_art ${PROJECT_SOURCE_DIR}/packaging/art/EmbedArt.cpp)
target_link_libraries(korvella_embed_art PRIVATE Qt6::Gui korvella_warnings)
set(KORVELLA_ART_HEADER ${CMAKE_CURRENT_BINARY_DIR}/art/Pictures.h)
add_custom_command(OUTPUT ${KORVELLA_ART_HEADER}
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:korvella_embed_art> ${KORVELLA_ART_HEADER}
                           About=${CMAKE_CURRENT_SOURCE_DIR}/window/images/about.png
                           Icon32=${CMAKE_CURRENT_SOURCE_DIR}/window/images/icon32.png
                   DEPENDS korvella_embed_art window/images/about.png window/images/icon32.png
                   VERBATIM)
add_custom_target(korvella_art_header DEPENDS ${KORVELLA_ART_HEADER})
add_library(korvella_art INTERFACE)
target_include_directories(korvella_art INTERFACE ${CMAKE_CURRENT_BINARY_DIR})
add_dependencies(korvella_art korvella_art_header)
target_link_libraries(korvella_window PRIVATE korvella_art)

add_executable(korvella Project1.cpp)
target_link_libraries(korvella PRIVATE korvella_window korvella_warnings)
set_target_properties(korvella PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
# Bind every symbol at start-up, so the whole relocation table can be made read-only (full RELRO).
target_link_options(korvella PRIVATE LINKER:-z,relro LINKER:-z,now)
