# The browser build: qmark compiled to wasm with emscripten, for web/'s page and for
# node (scripts/build-web.sh, scripts/test-web.sh). The window and the terminal give
# way to host/web's canvas; the libraries are the wasm builds of scripts/setup-web.sh,
# named by QM_WEB_LIBS (their folders, each with include/ and lib/).
set(QM_WEB_LIBS "" CACHE STRING "Folders of the wasm zlib, libpng, giflib and libx86emu")
set(web_includes)
set(web_archives)
foreach(folder ${QM_WEB_LIBS})
  list(APPEND web_includes ${folder}/include)
  file(GLOB archive ${folder}/lib/*.a)
  list(APPEND web_archives ${archive})
endforeach()

# JavaScript exceptions, not wasm's: libpng's setjmp cannot share a function with
# wasm exceptions in this emscripten.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

qm_library(qm_host host)
file(GLOB web_host_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/host/web/*.cpp)
target_sources(qm_host PRIVATE ${web_host_sources})
# The terminal needs ncurses and the SDL module a dynamic loader: the web host takes
# their place.
get_target_property(host_sources qm_host SOURCES)
list(FILTER host_sources EXCLUDE REGEX ".*/host/(terminal/.*|sdl_module\\.cpp)$")
set_target_properties(qm_host PROPERTIES SOURCES "${host_sources}")
target_include_directories(qm_host PRIVATE ${web_includes})

qm_library(qm_platform platform)
target_sources(qm_platform PRIVATE ${QM_ROM_FONTS})
target_link_libraries(qm_platform PUBLIC qm_host)
target_include_directories(qm_platform PRIVATE ${web_includes})
target_compile_definitions(qm_platform PRIVATE QM_X86EMU_STATIC QM_X86EMU_SONAME="libx86emu")
qm_library(qm_common common)
target_link_libraries(qm_common PUBLIC qm_platform)
target_include_directories(qm_common PRIVATE ${web_includes})
qm_library(qm_interp interp)
target_link_libraries(qm_interp PUBLIC qm_common)

add_executable(qmark interp/main_web.cpp)
target_link_libraries(qmark PRIVATE qm_interp ${web_archives})
# One module for the page and for node: arguments, files and the exit status through
# the Module object (web/qmark_module.js says how); the waits unwind to the browser
# (Asyncify) so that the page goes on while a program waits.
set(web_js ${CMAKE_SOURCE_DIR}/host/web)
target_link_options(qmark PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sMODULARIZE -sEXPORT_NAME=Quillmark -sENVIRONMENT=web,node
  -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH -sTOTAL_STACK=4194304
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS -lnodefs.js
  --pre-js ${web_js}/node_files.js --extern-post-js ${web_js}/node_main.js)
set_target_properties(qmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
                                       LINK_DEPENDS "${web_js}/node_files.js;${web_js}/node_main.js")
