# Arithmetic stays in plain IEEE single precision: no fast-math, and no fused
# multiply-add contractions, so that results do not depend on the compiler's
# choice of instructions. Warnings are errors only where asked for (the
# project's test command and CI do): a user's build with a newer compiler
# should not stop at a new warning.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
if(BRACKWEN_WERROR)
  add_compile_options(-Werror)
endif()

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

if(BRACKWEN_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Helper: one library per subsystem folder.
function(brackwen_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# Helper: one GoogleTest executable registered with CTest.
function(brackwen_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BRACKWEN_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    BRACKWEN_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# Coverage feedback for the fuzzers comes from every library of the build.
if(BRACKWEN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
