# vs_add_test(<name> LABEL model|window|cli SOURCES <file>... LIBRARIES <target>...
#             [WORKING_DIRECTORY <dir>])
# A GoogleTest executable whose tests CTest discovers, labelled by kind. Window tests run on
# Qt's offscreen platform (their main also chooses it when no display is set).
function(vs_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LABEL;WORKING_DIRECTORY" "SOURCES;LIBRARIES")
  if(NOT arg_LABEL MATCHES "^(model|window|cli)$")
    message(FATAL_ERROR "vs_add_test(${name}): LABEL must be model, window or cli")
  endif()
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} project_cfg)
  set(properties LABELS ${arg_LABEL})
  if(arg_LABEL STREQUAL "window")
    list(APPEND properties ENVIRONMENT QT_QPA_PLATFORM=offscreen)
  endif()
  if(arg_WORKING_DIRECTORY)
    gtest_discover_tests(${name} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
      PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name} PROPERTIES ${properties})
  endif()
endfunction()
