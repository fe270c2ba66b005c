# cmake --install puts the staged program folder under the prefix (by
# default a folder in the user's home, so no root is needed) and a desktop
# launcher into the user's applications folder. The launcher is written at
# install time, so it names the prefix actually used (--prefix included).
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/share/orvalis" CACHE PATH "" FORCE)
endif()
# The work folder and the settings a run left in the staged folder are not
# part of the program.
install(DIRECTORY ${ORVALIS_PROGRAM_DIR}/ DESTINATION program USE_SOURCE_PERMISSIONS
  PATTERN "base" EXCLUDE)
# An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules say
# (an empty one would put the launcher into /applications).
set(xdg_data_home "$ENV{XDG_DATA_HOME}")
if(NOT xdg_data_home STREQUAL "" AND IS_ABSOLUTE "${xdg_data_home}")
  set(ORVALIS_APPLICATIONS_DIR "${xdg_data_home}/applications")
else()
  set(ORVALIS_APPLICATIONS_DIR "$ENV{HOME}/.local/share/applications")
endif()
set(ORVALIS_APPLICATIONS_DIR "${ORVALIS_APPLICATIONS_DIR}" CACHE PATH "Where the desktop launcher goes")
# The launcher and the sample run in one piece of install code, which
# works out the absolute program folder once.
set(orvalis_install_code "
  set(program \"\${CMAKE_INSTALL_PREFIX}/program\")
  if(NOT IS_ABSOLUTE \"\${program}\")
    get_filename_component(program \"\${program}\" ABSOLUTE)
  endif()
  file(READ \"${CMAKE_SOURCE_DIR}/data/orvalis.desktop.in\" launcher)
  string(REPLACE \"@PROGRAM_DIR@\" \"\${program}\" launcher \"\${launcher}\")
  set(applications \"\$ENV{DESTDIR}${ORVALIS_APPLICATIONS_DIR}\")
  file(MAKE_DIRECTORY \"\${applications}\")
  file(WRITE \"\${applications}/orvalis.desktop\" \"\${launcher}\")
  message(STATUS \"Installing: \${applications}/orvalis.desktop\")
")
# The sample project names the folder it lies in: it is made anew for the
# installed program folder (under DESTDIR when one is given).
if(TARGET orvalis_make_sample)
  string(APPEND orvalis_install_code "
    execute_process(COMMAND \"$<TARGET_FILE:orvalis_make_sample>\"
        \"\$ENV{DESTDIR}\${program}/sample\" \"\${program}\"
        COMMAND_ERROR_IS_FATAL ANY)
  ")
endif()
install(CODE "${orvalis_install_code}")
