# `jigsaw --play` of a picture that cannot be decoded must fail the run, not end it as if it had
# played: a copy of the assets whose picture is cut, and the exit status checked.
#   cmake -DJIGSAW=<binary> -DASSETS=<asset dir> -DWORK=<empty folder> -P PlayFailureSmoke.cmake
file(REMOVE_RECURSE ${WORK})
file(COPY ${ASSETS}/ DESTINATION ${WORK}/assets)
file(WRITE ${WORK}/assets/Sprites/1_1.jpg "not a picture")
file(WRITE ${WORK}/assets/content/1_1.jpg "not a picture either")
execute_process(COMMAND ${JIGSAW} --headless --data-dir ${WORK}/assets --play 1_1 --frames 300
                        --user-dir ${WORK}/user
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "an undecodable picture was played, exit status 0:\n${out}")
endif()
if(NOT out MATCHES "cannot play '1_1'")
  message(FATAL_ERROR "the failure does not say which picture (exit ${rc}):\n${out}")
endif()
file(REMOVE_RECURSE ${WORK})
