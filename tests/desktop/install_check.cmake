# Installs BUILD into PREFIX (emptied first) and checks what the desktop needs.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(path
    bin/zorvex
    share/zorvex/skins
    share/applications/org.zorvex.Zorvex.desktop
    share/metainfo/org.zorvex.Zorvex.metainfo.xml
    share/icons/hicolor/scalable/apps/org.zorvex.Zorvex.svg
    share/icons/hicolor/256x256/apps/org.zorvex.Zorvex.png)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
file(READ ${PREFIX}/share/icons/hicolor/256x256/apps/org.zorvex.Zorvex.png header LIMIT 24 HEX)
# PNG signature, IHDR, then width and height: 256 x 256.
if(NOT header MATCHES "^89504e470d0a1a0a0000000d4948445200000100" OR NOT header MATCHES "00000100$")
  message(FATAL_ERROR "the 256 px icon is not a 256 x 256 PNG: ${header}")
endif()
file(REMOVE_RECURSE ${PREFIX})
