# Debian's hardening of the two programs.
#
# Every build links the main program and the updater with -z relro -z now
# (read-only relocations, every symbol bound at start). A build for the
# package (KE_DEB_BUILDFLAGS, on by default for an optimised build without
# the sanitizers where dpkg-buildflags is installed, package dpkg-dev)
# compiles everything with the flags dpkg-buildflags gives for
# hardening=+all: _FORTIFY_SOURCE, the stack protector, format checks (not
# turned into errors: the warnings are no reason for the package build to
# stop). The build type keeps its own optimisation and debug flags; the
# package's programs are stripped of their symbols, .comment and .note on
# the way into the package (cmake/KeInstall.cmake).

set(_ke_deb_default OFF)
find_program(KE_DPKG_BUILDFLAGS dpkg-buildflags)
if(KE_DPKG_BUILDFLAGS AND NOT KE_SANITIZE AND NOT KE_BUILD_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  set(_ke_deb_default ON)
endif()
option(KE_DEB_BUILDFLAGS "Compile with Debian's hardening flags (dpkg-buildflags)" ${_ke_deb_default})

# The flags of dpkg-buildflags --get <what> for hardening=+all, in *out;
# optimisation, debug and file-prefix flags left to the build type.
function(ke_dpkg_buildflags what out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${KE_DPKG_BUILDFLAGS} --get ${what}
                  OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "dpkg-buildflags --get ${what} failed")
  endif()
  separate_arguments(_flags UNIX_COMMAND "${_flags}")
  list(FILTER _flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*|-Werror=.*)$")
  set(${out} ${_flags} PARENT_SCOPE)
endfunction()

set(KE_HARDENING_LINK_OPTIONS -Wl,-z,relro -Wl,-z,now)
if(KE_DEB_BUILDFLAGS)
  if(NOT KE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "KE_DEB_BUILDFLAGS needs dpkg-buildflags (package dpkg-dev)")
  endif()
  ke_dpkg_buildflags(CPPFLAGS _ke_cpp)
  ke_dpkg_buildflags(CXXFLAGS _ke_cxx)
  ke_dpkg_buildflags(LDFLAGS _ke_ld)
  add_compile_options(${_ke_cpp} ${_ke_cxx})
  list(APPEND KE_HARDENING_LINK_OPTIONS ${_ke_ld})
  list(REMOVE_DUPLICATES KE_HARDENING_LINK_OPTIONS)
  message(STATUS "Debian hardening: ${_ke_cpp} ${_ke_cxx} ${KE_HARDENING_LINK_OPTIONS}")
endif()

# Links the program target with the hardening options.
function(ke_harden_program target)
  target_link_options(${target} PRIVATE ${KE_HARDENING_LINK_OPTIONS})
endfunction()
