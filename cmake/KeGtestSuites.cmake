# Run by CTest before the tests of one executable (see ke_add_test): lists the
# executable's GoogleTest cases and registers one CTest test per test suite, which
# runs that suite's cases in one process. Starting a sanitizer build of a test
# executable (and a Qt application in it) costs more than most cases; one
# process per suite keeps the cases apart by suite and pays that once.
#
# Variables: KE_EXE, KE_OUT (the CTest file written), KE_PREFIX (name prefix),
# KE_WORKDIR, KE_LABEL, KE_ENV (";"-separated NAME=VALUE), KE_TIMEOUT, KE_PER_CASE
# (true: one CTest test per case instead of per suite), KE_VARIANTS (GUI tests:
# "name=fonts.conf" pairs, FONTCONFIG_FILE set to the file; the suites are
# registered one by one under the first set-up, and the whole executable runs
# once as PREFIX.name.EXE under each further one, which saves a sanitizer start
# per suite; "MISSING" registers one failing test instead).

execute_process(
  COMMAND "${KE_EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${KE_WORKDIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_err
  RESULT_VARIABLE rv)

set(script "")
if(NOT rv EQUAL 0)
  message(WARNING "${KE_EXE} --gtest_list_tests failed (${rv}): ${listing_err}")
  string(APPEND script
    "add_test([==[${KE_PREFIX}LIST_FAILED]==] \"${CMAKE_COMMAND}\" -E false)\n")
else()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suite "")
  foreach(line IN LISTS lines)
    # Suite lines start in column 0 and end with "." (a "# TypeParam" comment may
    # follow); case lines are indented.
    set(tname "")
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT KE_PER_CASE)
        set(tname "${KE_PREFIX}${suite}")
        set(filter "${suite}.*")
      endif()
    elseif(KE_PER_CASE AND suite AND line MATCHES "^  ([^ #][^ ]*)( +#.*)?$")
      set(tname "${KE_PREFIX}${suite}.${CMAKE_MATCH_1}")
      set(filter "${suite}.${CMAKE_MATCH_1}")
    endif()
    if(tname)
      # Cases registered one by one are long: a cost makes CTest start them first.
      set(cost "")
      if(KE_PER_CASE)
        set(cost " COST 1000")
      endif()
      set(env "${KE_ENV}")
      set(labels "${KE_LABEL}")
      if(KE_VARIANTS)
        list(GET KE_VARIANTS 0 run)
        string(FIND "${run}" "=" eq)
        string(SUBSTRING "${run}" 0 ${eq} vname)
        math(EXPR eq "${eq} + 1")
        string(SUBSTRING "${run}" ${eq} -1 vconf)
        list(APPEND env "FONTCONFIG_FILE=${vconf}")
        list(APPEND labels "fonts-${vname}")
      endif()
      string(APPEND script
        "add_test([==[${tname}]==] \"${KE_EXE}\" [==[--gtest_filter=${filter}]==])\n"
        "set_tests_properties([==[${tname}]==] PROPERTIES"
        " WORKING_DIRECTORY [==[${KE_WORKDIR}]==]"
        " LABELS [==[${labels}]==]"
        " TIMEOUT ${KE_TIMEOUT}"
        " ENVIRONMENT [==[${env}]==]${cost})\n")
    endif()
  endforeach()
  # The further font set-ups: the whole executable once each.
  get_filename_component(exe_name "${KE_EXE}" NAME)
  set(first TRUE)
  foreach(run IN LISTS KE_VARIANTS)
    if(first)
      set(first FALSE)
      continue()
    endif()
    string(FIND "${run}" "=" eq)
    string(SUBSTRING "${run}" 0 ${eq} vname)
    math(EXPR eq "${eq} + 1")
    string(SUBSTRING "${run}" ${eq} -1 vconf)
    set(name "${KE_PREFIX}${vname}.${exe_name}")
    if(vconf STREQUAL "MISSING")
      string(APPEND script
        "add_test([==[${KE_PREFIX}${vname}.FONTS_MISSING]==] \"${CMAKE_COMMAND}\" -E false)\n")
      continue()
    endif()
    set(env "${KE_ENV}")
    list(APPEND env "FONTCONFIG_FILE=${vconf}")
    # Long: a cost makes CTest start it early.
    string(APPEND script
      "add_test([==[${name}]==] \"${KE_EXE}\")\n"
      "set_tests_properties([==[${name}]==] PROPERTIES"
      " WORKING_DIRECTORY [==[${KE_WORKDIR}]==]"
      " LABELS [==[${KE_LABEL};fonts-${vname}]==]"
      " TIMEOUT ${KE_TIMEOUT}"
      " ENVIRONMENT [==[${env}]==] COST 1000)\n")
  endforeach()
endif()
file(WRITE "${KE_OUT}" "${script}")
