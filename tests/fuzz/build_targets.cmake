# SPDX-License-Identifier: MIT
# Configures and builds the fuzz targets (targets/) with clang, as a project of
# their own. Run with: cmake -DBINARY_DIR=... -DCLANGXX=... -DROOT=... -DGENERATOR=...
#   -P build_targets.cmake
# With the outer build's generator, on every processor: the build is the longest
# step of the suite, and a 2-core machine has nothing else to give it.
cmake_host_system_information(RESULT processors QUERY NUMBER_OF_LOGICAL_CORES)
# A build folder configured before with another generator is started anew.
if(EXISTS ${BINARY_DIR}/CMakeCache.txt)
  file(STRINGS ${BINARY_DIR}/CMakeCache.txt configured REGEX "^CMAKE_GENERATOR:INTERNAL=")
  if(NOT configured STREQUAL "CMAKE_GENERATOR:INTERNAL=${GENERATOR}")
    file(REMOVE_RECURSE ${BINARY_DIR})
  endif()
endif()
foreach(step
    "-S;${CMAKE_CURRENT_LIST_DIR}/targets;-B;${BINARY_DIR};-G;${GENERATOR};-DCMAKE_CXX_COMPILER=${CLANGXX};-DCMAKE_BUILD_TYPE=RelWithDebInfo;-DDATUM_ROOT=${ROOT}"
    "--build;${BINARY_DIR};--parallel;${processors}")
  execute_process(COMMAND ${CMAKE_COMMAND} ${step} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed: cmake ${step}")
  endif()
endforeach()
