# cmake/place_default_ini.cmake: puts the default table file at DESTINATION when no file is there.
# cmake -DSOURCE=data/MORVANE.INI -DDESTINATION=build/win32/ui/MORVANE.INI -P place_default_ini.cmake
#
# The program writes its settings into the file and the user edits it with the INI button, so a file
# already there is the user's and stays as it is, through every build.
if(NOT DEFINED SOURCE OR NOT DEFINED DESTINATION)
  message(FATAL_ERROR "place_default_ini: SOURCE and DESTINATION are needed")
endif()
if(NOT EXISTS "${DESTINATION}")
  file(COPY_FILE "${SOURCE}" "${DESTINATION}")
endif()
