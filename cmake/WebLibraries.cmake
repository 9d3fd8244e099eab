# The browser build's libraries, under the names the desktop build finds them by, so
# every target links the same way in both. They come from the prefix that
# scripts/build-web-libs.sh fills (Debian's source packages built with emcc); the
# rest is emscripten's own: WebGL 2 for GL ES 3, OpenAL on WebAudio, no threads.
set(SLOWFIRE_WEB_PREFIX "" CACHE PATH "Folder with the web libraries (scripts/build-web-libs.sh prints it)")
if(NOT EXISTS "${SLOWFIRE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "SLOWFIRE_WEB_PREFIX must name the folder scripts/build-web-libs.sh prints (use `make web`)")
endif()
set(WEB_INCLUDE ${SLOWFIRE_WEB_PREFIX}/include)
set(WEB_LIB ${SLOWFIRE_WEB_PREFIX}/lib)

function(slowfire_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(L_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${L_INCLUDES}")
  endif()
  if(L_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${L_LIBS}")
  endif()
  if(L_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_OPTIONS "${L_OPTIONS}")
  endif()
endfunction()

slowfire_web_library(SDL2::SDL2 INCLUDES ${WEB_INCLUDE}/SDL2 LIBS ${WEB_LIB}/libSDL2.a)
slowfire_web_library(glm::glm INCLUDES ${WEB_INCLUDE})
slowfire_web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INCLUDE})
slowfire_web_library(PkgConfig::STB INCLUDES ${WEB_INCLUDE}/stb ${WEB_INCLUDE} LIBS ${WEB_LIB}/libstb.a)
slowfire_web_library(PkgConfig::IMGUI INCLUDES ${WEB_INCLUDE}/imgui LIBS ${WEB_LIB}/libimgui.a)
slowfire_web_library(PkgConfig::BULLET INCLUDES ${WEB_INCLUDE}/bullet
  LIBS ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)
slowfire_web_library(SQLite::SQLite3 INCLUDES ${WEB_INCLUDE} LIBS ${WEB_LIB}/libsqlite3.a)
slowfire_web_library(PkgConfig::GLES OPTIONS -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1)
slowfire_web_library(OpenAL::OpenAL LIBS openal)
# The page has one thread and EGL comes with emscripten's GL.
slowfire_web_library(PkgConfig::EGL)
slowfire_web_library(Threads::Threads)

# ImGui's SDL2 and OpenGL backends, from the same source package as its core.
set(IMGUI_BACKENDS ${SLOWFIRE_WEB_PREFIX}/imgui/backends)
set(IMGUI_BACKEND_HEADERS ${IMGUI_BACKENDS})

# Exceptions carry the content loader's errors: WebAssembly's own exception handling
# (smaller and faster than emulating it in JavaScript), in every C++ object.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# wasm-ld links whole archives as GNU ld does; CMake's emscripten platform does not say so.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
