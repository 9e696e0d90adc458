# Helpers shared by every subsystem's CMakeLists.

# The folders of a library or test: the calling folder and the sub-folders named (its layers);
# their files are included by their own names.
function(quillon_folders out)
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(sub ${ARGN})
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
  endforeach()
  set(${out} ${dirs} PARENT_SCOPE)
endfunction()

# The targets a library links: those of the libraries it uses by cmake/Layers.cmake.
function(quillon_uses library out)
  if(NOT DEFINED QUILLON_USES_${library})
    message(FATAL_ERROR "cmake/Layers.cmake does not list the library ${library}")
  endif()
  list(TRANSFORM QUILLON_USES_${library} PREPEND quillon_ OUTPUT_VARIABLE targets)
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# quillon_library(<library> [QT] [FOLDERS <subfolders>...] [DEPS <outside libs>...])
# The target quillon_<library> made of every .cpp in the calling folder and in the sub-folders
# named (not in others, such as gui/), linked to the libraries it uses and the outside ones named.
function(quillon_library library)
  cmake_parse_arguments(ARG "QT" "" "FOLDERS;DEPS" ${ARGN})
  set(name quillon_${library})
  quillon_folders(dirs ${ARG_FOLDERS})
  list(TRANSFORM dirs APPEND /*.cpp OUTPUT_VARIABLE cpps)
  list(TRANSFORM dirs APPEND /*.h OUTPUT_VARIABLE hs)
  file(GLOB sources CONFIGURE_DEPENDS ${cpps})
  file(GLOB headers CONFIGURE_DEPENDS ${hs})
  add_library(${name} STATIC ${sources} ${headers})
  target_include_directories(${name} PUBLIC ${dirs})
  quillon_uses(${library} uses)
  target_link_libraries(${name} PUBLIC ${uses} ${ARG_DEPS})
  if(ARG_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
    target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui Qt6::Widgets)
  endif()
endfunction()

<<<<<<< HEAD
# quillon_test(<name> [GUI | DESK] [SHARDS <n>] [FOLDERS <subfolders>...] DEPS <libs>...)
# A GoogleTest executable made of every .cpp in the calling folder and in the sub-folders named;
# GUI tests run on the offscreen platform, DESK tests on an X server of their own with a window
# manager (tests/support/run-on-desk), started for them and stopped after them. With SHARDS, CTest
# runs it as n entries <name>/<k>, each running every n-th case, so that a long suite runs in
# parallel.
function(quillon_test name)
  cmake_parse_arguments(ARG "GUI;DESK" "SHARDS" "FOLDERS;DEPS" ${ARGN})
  if(ARG_DESK)
    set(ARG_GUI ON)
  endif()
  quillon_folders(dirs ${ARG_FOLDERS})
  list(TRANSFORM dirs APPEND /*.cpp OUTPUT_VARIABLE cpps)
  file(GLOB sources CONFIGURE_DEPENDS ${cpps})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  if(ARG_DESK)
    set(command ${PROJECT_SOURCE_DIR}/tests/support/run-on-desk $<TARGET_FILE:${name}>)
    set(env "")
  else()
    set(command ${name})
    set(env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE Qt6::Test)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    # Leak detection stays on; fontconfig and Qt's platforms keep caches alive until exit.
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 900)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(k RANGE ${last})
    add_test(NAME ${name}/${k} COMMAND ${command})
    set_tests_properties(${name}/${k} PROPERTIES TIMEOUT 900
                         ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${k}")
  endforeach()
endfunction()

# quillon_bench(<name> <source> DEPS <libs>...)
function(quillon_bench name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
