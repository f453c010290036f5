# SPDX-License-Identifier: MIT
# Configures and builds the fuzz targets (targets/) with clang, as a project of
# their own. Run with: cmake -DBINARY_DIR=... -DCLANGXX=... -DROOT=... -P build_targets.cmake
foreach(step
    "-S;${CMAKE_CURRENT_LIST_DIR}/targets;-B;${BINARY_DIR};-DCMAKE_CXX_COMPILER=${CLANGXX};-DCMAKE_BUILD_TYPE=RelWithDebInfo;-DDATUM_ROOT=${ROOT}"
    "--build;${BINARY_DIR}")
  execute_process(COMMAND ${CMAKE_COMMAND} ${step} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the fuzz targets failed: cmake ${step}")
  endif()
endforeach()
