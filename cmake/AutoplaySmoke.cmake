# The whole game played from launch by itself, as a new player would: the logo, the tutorial, the
# home screen, a few games and the way back in between (a short soak); every step must come, and
# the run must end.
#   cmake -DJIGSAW=<binary> -DWORK=<empty folder> -DGAMES=<n> -P AutoplaySmoke.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${JIGSAW} --headless --autoplay --games ${GAMES} --pieces 36 --user-dir ${WORK}/user
                        --log-level warning
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the autoplay ended with ${rc}:\n${out}\n${err}")
endif()
if(NOT out MATCHES "autoplay: game ${GAMES} of ${GAMES}: [^\n]*, 36 pieces")
  message(FATAL_ERROR "the autoplay did not report its games:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${WORK})
