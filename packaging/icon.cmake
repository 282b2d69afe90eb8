# Draws the demonstration surface with the built program (headless, EGA)
# and cuts the icon from that picture.
#   cmake -DPROGRAM=... -DCUTTER=... -DWORK=... -DICON=... -DSIZE=... -P icon.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/snapshots")
# T: the demonstration grid; 1: the EGA screen; a key leaves the picture; X ends.
file(WRITE "${WORK}/keys" "T1\rX")
execute_process(
  COMMAND "${PROGRAM}" --headless --snapshots "${WORK}/snapshots"
  INPUT_FILE "${WORK}/keys"
  OUTPUT_FILE "${WORK}/transcript"
  ERROR_FILE "${WORK}/errors"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK}/snapshots/screen-0001.png")
  message(FATAL_ERROR "the demonstration session for the icon failed (${status}); see ${WORK}")
endif()
# The surface lies right of the legend column and above the prompt line (text row 24, from y = 322).
execute_process(
  COMMAND "${CUTTER}" "${WORK}/snapshots/screen-0001.png" "${WORK}/icon.png" "${SIZE}" "160,0,640,320"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cutting the icon failed (${status})")
endif()
file(RENAME "${WORK}/icon.png" "${ICON}")
