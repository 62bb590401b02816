# The browser build (emscripten): the libraries the desktop build finds on the system, made here from
# the web builds of SDL2, Bullet and GoogleTest that scripts/web-deps.sh keeps (HF_WEB_PREFIXES), the
# header-only libraries from the system, and the stand-ins for what the web's C++ library lacks.
# hf_web_executables() then makes the page and the node programs.

set(HF_WEB_PREFIXES "" CACHE STRING "install prefixes of SDL2, Bullet and GoogleTest built for the web")
set(HF_WEB_HOST_INCLUDE "/usr/include" CACHE PATH "where the header-only libraries (glm, nlohmann, stb) are")

function(hf_web_prefix name out)
  foreach(p IN LISTS HF_WEB_PREFIXES)
    get_filename_component(leaf "${p}" NAME)
    if(leaf MATCHES "^${name}-")
      set(${out} "${p}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no web build of ${name} in HF_WEB_PREFIXES (run scripts/web.sh)")
endfunction()

# Only the named folders of the system's include folder: the whole of it would bring the desktop's
# C library headers in.
set(hf_host_headers "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${hf_host_headers}")
foreach(dir glm nlohmann stb)
  file(CREATE_LINK "${HF_WEB_HOST_INCLUDE}/${dir}" "${hf_host_headers}/${dir}" SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${hf_host_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${hf_host_headers}")
add_library(Threads::Threads INTERFACE IMPORTED)  # no threads in the page
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)  # WebGL2 is linked directly (compat/web/epoxy)

hf_web_prefix(sdl2 sdl_prefix)
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${sdl_prefix}/lib/libSDL2.a")
target_include_directories(SDL2::SDL2 SYSTEM INTERFACE "${sdl_prefix}/include/SDL2")

hf_web_prefix(bullet bullet_prefix)
add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET SYSTEM INTERFACE "${bullet_prefix}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${bullet_prefix}/lib/libBulletDynamics.a"
  "${bullet_prefix}/lib/libBulletCollision.a" "${bullet_prefix}/lib/libLinearMath.a")

hf_web_prefix(googletest gtest_prefix)
set(GTest_DIR "${gtest_prefix}/lib/cmake/GTest" CACHE PATH "" FORCE)

# Every target: exceptions on (the scene loader and the store catch the JSON parser's), the stand-in
# headers ahead of the C++ library's own. -Os, not -O2/-O3: this clang crashes splitting some
# coroutines at those levels with exceptions on.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
include_directories(SYSTEM BEFORE "${CMAKE_SOURCE_DIR}/src/compat/web")
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# emcc's own JavaScript tools look for Debian's node modules there.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Programs run by node see the real file system; their wasm is compiled at once (node 20's fetch
# cannot load a file path).
set(HF_WEB_NODE_LINK -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)

function(hf_web_executables)
  # hornfield.js: the game for node (headless runs, --prefs), reading and writing the real folders.
  target_link_options(hornfield PRIVATE ${HF_WEB_NODE_LINK})

  # The page: index.html with hornfield.js, .wasm and .data (the scenes and fonts at the paths the
  # game reads them from). The store lives in IndexedDB, synced after every save.
  set(page_dir "${CMAKE_BINARY_DIR}/page")
  add_executable(hornfield_page src/app/web/web_main.cpp)
  target_link_libraries(hornfield_page PRIVATE hf_app)
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(hornfield_page PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    # SDL's web audio resumes the browser's audio at the first click or key with these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/src/app/web/page_library_funcs.json
    -sEXPORTED_RUNTIME_METHODS=FS,ccall -sEXPORTED_FUNCTIONS=_main,_hf_control_center,_hf_axis,_hf_frame_times,_hf_hold
    -lidbfs.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/src/app/web/page_pre.js")
  # Data files are packed at link time: a changed scene links the page again.
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
  set_target_properties(hornfield_page PROPERTIES OUTPUT_NAME hornfield SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY "${page_dir}"
    LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/app/web/page_pre.js;${CMAKE_SOURCE_DIR}/src/app/web/index.html;${CMAKE_SOURCE_DIR}/scripts/web-compress.mjs;${data_files}")
  # The page itself is ours, not emcc's generated one (its HTML minifier fails at -Os).
  add_custom_command(TARGET hornfield_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/src/app/web/index.html" "${page_dir}/index.html"
    # Compressed once here; the server sends these to browsers that take them.
    COMMAND node "${CMAKE_SOURCE_DIR}/scripts/web-compress.mjs" "${page_dir}")
endfunction()
