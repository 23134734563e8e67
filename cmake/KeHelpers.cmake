# Build helpers shared by every folder.
#
#   ke_add_library(ke_base DIRS . xml2 LIBS OpenSSL::Crypto [QT])
#     one static library from the sources of the named folders (relative to the
#     calling folder); each folder becomes a PUBLIC include directory, so a layer
#     sees only the headers of the layers it links.
#
#   ke_add_test(ke_base_tests DIRS tests LIBS ke_base [GUI] [PER_CASE] [LABEL base])
#     one GoogleTest executable from the sources of the named folders, its cases
#     discovered by CTest; GUI tests run with QT_QPA_PLATFORM=offscreen. CTest
#     runs one process per suite, or per case with PER_CASE (for suites of long
#     cases, which then run side by side).
#
#   ke_add_fuzzer(ke_fuzz_zip SOURCES zip_fuzz.cpp LIBS ke_base)
#     one libFuzzer target (only in a fuzz build, -DKE_BUILD_FUZZ=ON with clang);
#     each links ke_fuzz_init (fuzz/), whose LLVMFuzzerInitialize sets the
#     abort hook that turns a broken invariant into a crash libFuzzer keeps,
#     and whose wrapper of LLVMFuzzerTestOneInput drops the reader's caches
#     after each input.

# Settings for every target of the project.
add_compile_options(
  -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Narrow literals as Latin-1 bytes, as the data files hold them. Clang accepts
  # only UTF-8 as execution character set: in a clang (fuzz) build narrow
  # literals stay UTF-8, so texts with umlauts differ from the GCC build there.
  add_compile_options(-fexec-charset=ISO-8859-1)
endif()
add_compile_definitions(QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)

# mold links the large sanitizer executables several times faster than ld.bfd.
find_program(KE_MOLD mold)
if(KE_MOLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-fuse-ld=mold)
endif()

if(KE_SANITIZE)
  # Debug information comes from the build type (CI's test build asks for line
  # tables only, -g1: enough for the sanitizers' stack traces, and faster to build).
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -O1)
  add_link_options(-fsanitize=address,undefined)
endif()

# Fuzz build: every library gets coverage instrumentation and the sanitizers;
# only the fuzz targets link libFuzzer itself (ke_add_fuzzer).
if(KE_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KE_BUILD_FUZZ needs clang: CC=clang-14 CXX=clang++-14 cmake ...")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer -O1 -g)
  add_link_options(-fsanitize=address,undefined)
endif()

function(ke_add_fuzzer name)
  if(NOT KE_BUILD_FUZZ)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  # libFuzzer calls the target through ke_fuzz_init's wrapper, which drops the
  # reader's kept parsers and blocks after each input (see there).
  target_link_options(${name} PRIVATE -fsanitize=fuzzer -Wl,--wrap=LLVMFuzzerTestOneInput)
  target_link_libraries(${name} PRIVATE ke_fuzz_init ${A_LIBS})
endfunction()

# Unity builds: each library and test executable compiles its sources in
# batches of KE_UNITY_BATCH files, one compiler run per batch. Parsing the Qt,
# standard and GoogleTest headers costs most of a compile here, so a batch costs
# little more than one file. File-local names (anonymous namespaces, statics)
# must therefore be unique within a folder's target. Batches of 64 cost about
# half the compiler time of batches of 16 (each header set is parsed once per
# batch); the largest batch needs about 1.2 GB of memory with the sanitizers.
option(KE_UNITY "Compile the sources of every target in batches" ON)
set(KE_UNITY_BATCH 64 CACHE STRING "Sources per unity batch")
# Precompiled headers: the standard and Qt headers (and GoogleTest for tests)
# are parsed once per target instead of once per source. With unity batches the
# header is parsed a few times per target only, and the large precompiled
# header (some 240 MB per test target) costs more than it saves: off by default.
option(KE_PCH "Precompile the common headers of every library and test" OFF)
function(ke_precompile name header)
  if(KE_PCH)
    target_precompile_headers(${name} PRIVATE
      "$<$<COMPILE_LANGUAGE:CXX>:${CMAKE_SOURCE_DIR}/cmake/${header}>")
  endif()
  if(KE_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH
                          UNITY_BUILD_BATCH_SIZE ${KE_UNITY_BATCH})
    # In a batch every source counts as an included file, so GCC warns about
    # each class that holds a type of a source's anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
    endif()
  endif()
endfunction()

function(ke_glob_sources out base)
  set(srcs)
  foreach(d IN LISTS ARGN)
    file(GLOB s CONFIGURE_DEPENDS
         ${base}/${d}/*.cpp ${base}/${d}/*.c ${base}/${d}/*.h)
    list(APPEND srcs ${s})
  endforeach()
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(ke_add_library name)
  cmake_parse_arguments(A "QT" "" "DIRS;LIBS;SOURCES" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  ke_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${A_DIRS})
  set(cpp ${srcs} ${A_SOURCES})
  list(FILTER cpp INCLUDE REGEX "\\.(c|cpp)$")
  if(NOT cpp)
    # A folder without code yet: an interface target keeps the links valid.
    add_library(${name} INTERFACE)
    foreach(d IN LISTS A_DIRS)
      target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/${d})
    endforeach()
    target_link_libraries(${name} INTERFACE ${A_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${srcs} ${A_SOURCES})
  ke_precompile(${name} ke_pch.h)
  foreach(d IN LISTS A_DIRS)
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/${d})
  endforeach()
  target_link_libraries(${name} PUBLIC ${A_LIBS})
  if(A_QT)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTORCC ON)
  endif()
  if(KE_SANITIZE AND name IN_LIST KE_SANITIZE_WINDOW_LIBS)
    target_compile_options(${name} PRIVATE -O0)
  endif()
endfunction()

# The libraries of windows: in the sanitizer build compiled without
# optimisation, like the tests. Their time goes into the toolkit, which the
# build does not compile: optimising them costs two fifths more of their build
# and gains the tests nothing. The engine below them (base, data, rules,
# payroll, transfer) keeps -O1, where the tests spend their own time.
set(KE_SANITIZE_WINDOW_LIBS ke_dialogs ke_data_ui ke_company ke_employee ke_lists ke_import
    ke_portal ke_admin)

function(ke_add_test name)
  if(NOT KE_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "GUI;PER_CASE" "LABEL" "DIRS;LIBS;SOURCES" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS tests)
  endif()
  if(NOT A_LABEL)
    get_filename_component(A_LABEL ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  endif()
  ke_glob_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR} ${A_DIRS})
  set(cpp ${srcs} ${A_SOURCES})
  list(FILTER cpp INCLUDE REGEX "\\.(c|cpp)$")
  if(NOT cpp)
    return()
  endif()
  add_executable(${name} ${srcs} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  # Test programs write keys from passwords at the lowest cost (see there).
  target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/testsupport/kdf/ke_test_pw_kdf_cost.cpp)
  ke_precompile(${name} ke_pch_test.h)
  if(KE_SANITIZE)
    # The tests' own code is compiled without optimisation (the code under test
    # keeps -O1): GoogleTest's assertions and fixtures cost most of the build, and
    # the sanitizers check unoptimised code just as well. The undefined-behaviour
    # checks stay on the code under test (the libraries, testsupport's fixtures
    # and tools): on the tests' own assertions they cost a third of the tests'
    # build, and the tests are not what they check; AddressSanitizer still
    # checks everything.
    target_compile_options(${name} PRIVATE -O0 -fno-sanitize=undefined)
  endif()
  target_compile_definitions(${name} PRIVATE
    KE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
  set(env "KE_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  set(variants "")
  if(A_GUI)
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
    # Each GUI suite runs under each of the build's font set-ups (KeTestFonts).
    set(variants ${KE_TEST_FONT_VARIANTS})
  endif()
  # One CTest test per GoogleTest suite, listed when CTest starts (KeGtestSuites.cmake).
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake")
  set(inc "${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake")
  file(GENERATE OUTPUT "${inc}" CONTENT "\
if(EXISTS [==[$<TARGET_FILE:${name}>]==])
  if(NOT EXISTS [==[${out}]==] OR [==[$<TARGET_FILE:${name}>]==] IS_NEWER_THAN [==[${out}]==])
    set(KE_EXE [==[$<TARGET_FILE:${name}>]==])
    set(KE_OUT [==[${out}]==])
    set(KE_PREFIX [==[${A_LABEL}.]==])
    set(KE_WORKDIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
    set(KE_LABEL [==[${A_LABEL}]==])
    set(KE_ENV [==[${env}]==])
    set(KE_TIMEOUT 600)
    set(KE_PER_CASE ${A_PER_CASE})
    set(KE_VARIANTS [==[${variants}]==])
    include([==[${CMAKE_SOURCE_DIR}/cmake/KeGtestSuites.cmake]==])
  endif()
  include([==[${out}]==])
else()
  add_test([==[${name}_NOT_BUILT]==] [==[${name}_NOT_BUILT]==])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${inc}")
endfunction()

# Includes every *.cmake fragment of the calling folder (tools and benchmarks
# add one fragment each, so that folders grow without editing a shared file).
macro(ke_include_fragments)
  file(GLOB _ke_frags CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cmake)
  list(SORT _ke_frags)
  foreach(_ke_frag IN LISTS _ke_frags)
    include(${_ke_frag})
  endforeach()
endmacro()
