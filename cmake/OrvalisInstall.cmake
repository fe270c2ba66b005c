# cmake --install puts the staged program folder under the prefix (by
# default a folder in the user's home, so no root is needed) and a desktop
# launcher into the user's applications folder.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local/share/orvalis" CACHE PATH "" FORCE)
endif()
install(DIRECTORY ${ORVALIS_PROGRAM_DIR}/ DESTINATION program USE_SOURCE_PERMISSIONS)
configure_file(${CMAKE_SOURCE_DIR}/data/orvalis.desktop.in ${CMAKE_BINARY_DIR}/orvalis.desktop @ONLY)
if(DEFINED ENV{XDG_DATA_HOME})
  set(ORVALIS_APPLICATIONS_DIR "$ENV{XDG_DATA_HOME}/applications")
else()
  set(ORVALIS_APPLICATIONS_DIR "$ENV{HOME}/.local/share/applications")
endif()
set(ORVALIS_APPLICATIONS_DIR "${ORVALIS_APPLICATIONS_DIR}" CACHE PATH "Where the desktop launcher goes")
install(FILES ${CMAKE_BINARY_DIR}/orvalis.desktop DESTINATION ${ORVALIS_APPLICATIONS_DIR})
