# `jigsaw --import` with --headless --frames 0 imports and exits: a line per file, status 3 when
# one was refused, and the good picture kept in the user folder's photos.
#   cmake -DJIGSAW=<binary> -DASSETS=<asset dir> -DWORK=<empty folder> -P ImportSmoke.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(COPY_FILE ${ASSETS}/content/1_1.jpg ${WORK}/holiday.jpg)
file(WRITE ${WORK}/notes.png "not a picture")
execute_process(COMMAND ${JIGSAW} --headless --frames 0 --data-dir ${ASSETS} --user-dir ${WORK}/user
                        --log-level none --import ${WORK}/holiday.jpg ${WORK}/notes.png
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "a refused file should end the run with status 3, not ${rc}:\n${out}${err}")
endif()
if(NOT out MATCHES "imported [^\n]*holiday.jpg as photo_1\n" OR NOT out MATCHES "refused [^\n]*notes.png: ")
  message(FATAL_ERROR "one line per file was expected:\n${out}")
endif()
if(NOT EXISTS ${WORK}/user/photos/photo_1.png OR NOT EXISTS ${WORK}/user/photos/photos.json)
  message(FATAL_ERROR "the imported photo is not in the user folder")
endif()
execute_process(COMMAND ${JIGSAW} --headless --frames 0 --data-dir ${ASSETS} --user-dir ${WORK}/user
                        --log-level none --import ${WORK}/holiday.jpg
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "as photo_2")
  message(FATAL_ERROR "a second import should succeed as photo_2 (exit ${rc}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${WORK})
