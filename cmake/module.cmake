# The program's own shared modules: built beside the program (so that a
# build runs from its folder) and installed into the module folder, where
# the installed program finds them relative to its own folder. Each is an
# install component of its own (COMPONENT, default: its name), so that a
# package can ship it apart from the program.
include(GNUInstallDirs)
set(BRACKWEN_MODULE_DIR "${CMAKE_INSTALL_LIBDIR}/brackwen" CACHE INTERNAL "module folder, under the prefix")

function(brackwen_module name)
  cmake_parse_arguments(ARG "" "COMPONENT" "SOURCES;LINKS" ${ARGN})
  if(NOT ARG_COMPONENT)
    set(ARG_COMPONENT ${name})
  endif()
  add_library(${name} MODULE ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name}
    LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/menu"
    POSITION_INDEPENDENT_CODE ON)
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
  install(TARGETS ${name} LIBRARY DESTINATION "${BRACKWEN_MODULE_DIR}" COMPONENT ${ARG_COMPONENT})
endfunction()
