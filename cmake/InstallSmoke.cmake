# Installs the game into a fresh prefix and plays a short game from there, the way a player who
# installed it would start it: no build tree nearby, the assets found from the install location.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DAPP_ID=<id> -DICON_SIZES=16,32,... -P InstallSmoke.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

string(REPLACE "," ";" sizes "${ICON_SIZES}")
set(expected bin/jigsaw share/jigsaw/StreamingAssets.txt share/applications/${APP_ID}.desktop
             share/metainfo/${APP_ID}.metainfo.xml)
foreach(size IN LISTS sizes)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f IN LISTS expected)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()

# Started from elsewhere, so nothing but the install location can lead it to its assets.
execute_process(COMMAND ${PREFIX}/bin/jigsaw --headless --play 1_1 --pieces 36 --autoplay --frames 1500
                        --user-dir ${PREFIX}/user --log-level warning
                WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game exited with ${rc}:\n${out}")
endif()
file(READ ${PREFIX}/user/analytics.jsonl events)
if(NOT events MATCHES "\"picture_com_1\"")
  message(FATAL_ERROR "the installed game did not finish its picture:\n${out}")
endif()
file(REMOVE_RECURSE ${PREFIX})
