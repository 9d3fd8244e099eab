# The browser build of `slowfire`: slowfire.js and slowfire.wasm, the content preloaded
# as slowfire.data (the game's assets/ at /assets and the interface's four fonts, cut
# to the characters the game shows, at their desktop paths), and the page in page/:
# the shell from web/shell/ with every long-lived file under a name that changes with
# its content, the manifest, the icons and the service worker (scripts/web-page.py).
# page/ is all a phone is served.
set(WEB_SHELL_FILES ${CMAKE_SOURCE_DIR}/web/shell/index.html ${CMAKE_SOURCE_DIR}/web/shell/page.js
                    ${CMAKE_SOURCE_DIR}/web/shell/page.css ${CMAKE_SOURCE_DIR}/web/shell/sw.js
                    ${CMAKE_SOURCE_DIR}/web/shell/manifest.webmanifest)
set(WEB_PRE_JS ${CMAKE_SOURCE_DIR}/web/saves.js ${CMAKE_SOURCE_DIR}/web/pre.js)
set(WEB_FONTS /usr/share/fonts/opentype/mplus/Mplus1-Bold.otf /usr/share/fonts/opentype/mplus/Mplus1-Black.otf
              /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
foreach(font ${WEB_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing (packages fonts-mplus and fonts-dejavu-core)")
  endif()
endforeach()
file(GLOB_RECURSE WEB_ASSETS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)

# The fonts hold only the characters of the game's texts (content and code) and
# printable ASCII: about 100 KB instead of 4.9 MB. Debian's Python has fonttools.
set(WEB_TEXT_FOLDERS assets app flow frontend persons player platform ui weapons)
set(WEB_TEXT_FILES)
foreach(folder ${WEB_TEXT_FOLDERS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.json ${CMAKE_SOURCE_DIR}/${folder}/*.cpp
       ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  list(APPEND WEB_TEXT_FILES ${found})
endforeach()
set(WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(WEB_SUBSET_FONTS)
foreach(font ${WEB_FONTS})
  get_filename_component(name ${font} NAME)
  list(APPEND WEB_SUBSET_FONTS ${WEB_FONT_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${WEB_SUBSET_FONTS}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/scripts/subset-fonts.py ${WEB_FONT_DIR} ${WEB_FONTS} --texts ${WEB_TEXT_FOLDERS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/subset-fonts.py ${WEB_FONTS} ${WEB_TEXT_FILES}
  COMMENT "Cutting the fonts to the game's characters" VERBATIM)
add_custom_target(web_fonts DEPENDS ${WEB_SUBSET_FONTS})
add_dependencies(slowfire web_fonts)

set_target_properties(slowfire PROPERTIES SUFFIX ".js" LINK_DEPENDS "${WEB_PRE_JS};${WEB_ASSETS};${WEB_SUBSET_FONTS}")
target_link_options(slowfire PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sTOTAL_STACK=1MB
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")
foreach(pre ${WEB_PRE_JS})
  target_link_options(slowfire PRIVATE "SHELL:--pre-js ${pre}")
endforeach()
foreach(font ${WEB_FONTS})
  get_filename_component(name ${font} NAME)
  target_link_options(slowfire PRIVATE "SHELL:--preload-file ${WEB_FONT_DIR}/${name}@${font}")
endforeach()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_link_options(slowfire PRIVATE -sASSERTIONS=1)
endif()

# The page folder, again after every link and after any change to the shell.
add_custom_target(web_page ALL
  COMMAND ${CMAKE_COMMAND} -E env python3 ${CMAKE_SOURCE_DIR}/scripts/web-page.py $<TARGET_FILE_DIR:slowfire>
          ${CMAKE_SOURCE_DIR}/web/shell $<TARGET_FILE_DIR:slowfire>/page
  DEPENDS slowfire ${WEB_SHELL_FILES} ${CMAKE_SOURCE_DIR}/scripts/web-page.py VERBATIM)
