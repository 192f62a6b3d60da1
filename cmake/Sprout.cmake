# sprout_library(NAME DEPS a b c): a static library from every .cpp in the current folder and
# its backend subfolders. Headers are included as "engine/core/Node.h" from the source root.
# A subfolder with a CMakeLists.txt of its own is a separate library and is left out.
function(sprout_sources out)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE subs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(sub ${subs})
    get_filename_component(subdir ${sub} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${subdir}/")
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(sprout_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  sprout_sources(srcs)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# sprout_test(NAME DEPS ...): one GoogleTest program from the .cpp files of the current folder.
function(sprout_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  sprout_sources(srcs)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE SPROUT_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
                                             SPROUT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

macro(sprout_add_folders)
  foreach(dir ${ARGN})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endmacro()
