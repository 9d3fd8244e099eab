# The page around the browser build of `slowfire`: slowfire.js and slowfire.wasm, the
# content preloaded as slowfire.data (the game's assets/ at /assets and the interface's
# four fonts at their desktop paths), and the page shell from web/shell/ copied beside them.
set(WEB_SHELL_FILES ${CMAKE_SOURCE_DIR}/web/shell/index.html ${CMAKE_SOURCE_DIR}/web/shell/page.js
                    ${CMAKE_SOURCE_DIR}/web/shell/page.css)
set(WEB_PRE_JS ${CMAKE_SOURCE_DIR}/web/pre.js)
set(WEB_FONTS /usr/share/fonts/opentype/mplus/Mplus1-Bold.otf /usr/share/fonts/opentype/mplus/Mplus1-Black.otf
              /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
foreach(font ${WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing (packages fonts-mplus and fonts-dejavu-core)")
  endif()
endforeach()
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

set_target_properties(slowfire PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_PRE_JS};${WEB_ASSETS}")
target_link_options(slowfire PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=1MB
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lidbfs.js
  "SHELL:--pre-js ${WEB_PRE_JS}"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(font ${WEB_FONTS})
  target_link_options(slowfire PRIVATE "SHELL:--preload-file ${font}@${font}")
endforeach()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_link_options(slowfire PRIVATE -sASSERTIONS=1)
endif()

foreach(f ${WEB_SHELL_FILES})
  get_filename_component(name ${f} NAME)
  add_custom_command(TARGET slowfire POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${f} $<TARGET_FILE_DIR:slowfire>/${name}
    VERBATIM)
endforeach()
# A change to the page shell alone copies it again.
add_custom_target(web_shell ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${WEB_SHELL_FILES} $<TARGET_FILE_DIR:slowfire>
  DEPENDS ${WEB_SHELL_FILES} VERBATIM)
