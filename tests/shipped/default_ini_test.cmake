# tests/shipped/default_ini_test.cmake: the build's table file is the default only until one is there.
# cmake -DSOURCE=data/MORVANE.INI -DPLACE=cmake/place_default_ini.cmake -DSCRATCH=DIR -P default_ini_test.cmake
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")
set(placed "${SCRATCH}/MORVANE.INI")

function(place)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DDESTINATION=${placed} -P ${PLACE}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "placing the table file failed: ${status}")
  endif()
endfunction()

# None there: the default, byte for byte.
place()
file(SHA256 "${SOURCE}" wanted)
file(SHA256 "${placed}" got)
if(NOT got STREQUAL wanted)
  message(FATAL_ERROR "the placed table file is not the default one")
endif()

# The user's own file, as the program and Notepad leave it, survives the next builds.
file(WRITE "${placed}" "[Options]\nLeft=300\n[Mine:Common]\nab cd\n")
file(SHA256 "${placed}" edited)
place()
place()
file(SHA256 "${placed}" kept)
if(NOT kept STREQUAL edited)
  message(FATAL_ERROR "a later build replaced the user's table file")
endif()

# Removed by the user: the default comes back.
file(REMOVE "${placed}")
place()
file(SHA256 "${placed}" got)
if(NOT got STREQUAL wanted)
  message(FATAL_ERROR "a removed table file did not come back as the default")
endif()
