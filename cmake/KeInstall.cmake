# Installation on a Linux desktop and the Debian package.
#
#   cmake --install <build> [--prefix P]        (DESTDIR is honoured)
#
# lays out, below P:
#   lib/kesa/                    the program folder (-o): the main program and
#                                the updater side by side, the icon, and etc
#                                with the reference files, the stand-ins of the
#                                maker's keys, certificates and catalogue, the
#                                help pages (etc/hilfe), and a link kesa.ini to
#                                the installation settings
#   etc/kesa/kesa.ini            the installation settings, the
#                                administrator's to edit (/etc/kesa/kesa.ini
#                                for the prefix /usr, as the package has them;
#                                a conffile there). An installation over an
#                                existing one keeps the file as it is.
#   bin/kesa_online25            a script that starts the main program with its
#                                program folder (-o)
#   share/applications/kesa_online25.desktop       the menu entry
#   share/mime/packages/kesa_online25.xml          the file type of .ke2 packages
#   share/icons/hicolor/32x32/apps/kesa_online25.png
#   share/man/man1/kesa_online25.1.gz              its manual page
#   share/doc/kesa/              copyright and changelog of the package
#   share/lintian/overrides/kesa what lintian finds and is meant so
#
# Programs get 0755, every other file 0644, every folder 0755: the folder
# belongs to the administrator and every user of the computer reads it. The
# stand-in key of the client certificate (etc/cert.key.pem) is the
# administrator's alone (0600): no transfer of this build uses a client
# certificate. The data directory is not part of the installation: the
# program offers to make one at its first start.
#
#   cpack -G DEB                 (in the build folder)
#
# builds kesa_<version>_<arch>.deb (KE_PACKAGE_VERSION, CMakeLists.txt) with
# the same layout below /usr; its
# dependencies are computed by dpkg-shlibdeps (package dpkg-dev) from the
# libraries the two programs link; it recommends a PDF viewer. Build the
# package from a Release build (-DCMAKE_BUILD_TYPE=Release
# -DKE_BUILD_TESTS=OFF), which compiles with Debian's hardening flags
# (cmake/KeHardening.cmake): the programs are stripped on the way. Its
# maintainer scripts (resources/linux/preinst, postinst, postrm) carry the
# settings an earlier package kept in the program folder to the conffile
# before the unpack (app/tests/package tries them with dpkg).

include(GNUInstallDirs)

set(KE_PACKAGE_MAINTAINER "KesaOnline <support@kesa-online.de>" CACHE STRING
    "Maintainer named in the Debian package")
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(_ke_linux "${CMAKE_SOURCE_DIR}/resources/linux")
set(_ke_pkg "${CMAKE_BINARY_DIR}/package")
set(_ke_files OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The two programs in the program folder.
install(TARGETS kesa_online25 ke_update25 RUNTIME DESTINATION "${KE_INSTALL_PROGRAM_DIR}")
# A stripped installation (the package's) keeps no .comment and .note
# sections either, as Debian's strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(_ke_prog kesa_online25 ke_update25)
      set(_ke_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KE_INSTALL_PROGRAM_DIR}/\${_ke_prog}\")
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\${_ke_file}\" RESULT_VARIABLE _ke_rc)
      if(NOT _ke_rc EQUAL 0)
        message(FATAL_ERROR \"objcopy of \${_ke_file} failed\")
      endif()
    endforeach()
  endif()
")
install(FILES "${CMAKE_SOURCE_DIR}/resources/KesaOnline.png"
        DESTINATION "${KE_INSTALL_PROGRAM_DIR}" PERMISSIONS ${_ke_files})

# etc: the reference files the build made, the build's stand-ins of the files
# the maker ships (app/CMakeLists.txt; the private key tev.key stays in the
# build folder) and the settings file.
get_property(_ke_reference_files GLOBAL PROPERTY KE_REFERENCE_FILES)
get_target_property(_ke_app_dir kesa_online25 BINARY_DIR)
set(_ke_standins)
foreach(_n tev.pub cert.pem cacert.pem ke_de.qm)
  list(APPEND _ke_standins "${_ke_app_dir}/standin/${_n}")
endforeach()
install(FILES ${_ke_reference_files} ${_ke_standins}
        DESTINATION "${KE_INSTALL_PROGRAM_DIR}/etc" PERMISSIONS ${_ke_files})
# The help pages of our own (app/CMakeLists.txt).
get_property(_ke_help_pages GLOBAL PROPERTY KE_HELP_PAGES)
install(FILES ${_ke_help_pages} DESTINATION "${KE_INSTALL_PROGRAM_DIR}/etc/hilfe"
        PERMISSIONS ${_ke_files})
install(FILES "${_ke_app_dir}/standin/cert.key.pem"
        DESTINATION "${KE_INSTALL_PROGRAM_DIR}/etc" PERMISSIONS OWNER_READ OWNER_WRITE)

# The installation settings: below etc/kesa of the prefix (/etc/kesa for
# /usr), installed only where there are none yet, so that a new installation
# over an old one keeps what the administrator set; the program folder's
# etc/kesa.ini, which the program reads, is a link to them. (This runs where
# cmake --install runs: for the package that is the machine that builds it,
# whose staging folder holds no earlier settings. On the office's machine the
# package's maintainer scripts move the settings of an earlier package.)
install(CODE "
  if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(_ke_conf_dir /etc/kesa)
  else()
    set(_ke_conf_dir \"\${CMAKE_INSTALL_PREFIX}/etc/kesa\")
  endif()
  set(_ke_link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KE_INSTALL_PROGRAM_DIR}/etc/kesa.ini\")
  if(EXISTS \"\$ENV{DESTDIR}\${_ke_conf_dir}/kesa.ini\")
    message(STATUS \"Kept: \$ENV{DESTDIR}\${_ke_conf_dir}/kesa.ini\")
  elseif(EXISTS \"\${_ke_link}\" AND NOT IS_SYMLINK \"\${_ke_link}\")
    # The settings an earlier installation kept in the program folder.
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${_ke_conf_dir}\")
    file(RENAME \"\${_ke_link}\" \"\$ENV{DESTDIR}\${_ke_conf_dir}/kesa.ini\")
    message(STATUS \"Moved: \${_ke_link} -> \$ENV{DESTDIR}\${_ke_conf_dir}/kesa.ini\")
  else()
    file(INSTALL DESTINATION \"\${_ke_conf_dir}\" TYPE FILE
         PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
         FILES \"${_ke_linux}/kesa.ini\")
  endif()
  file(REMOVE \"\${_ke_link}\")
  message(STATUS \"Installing: \${_ke_link} -> \${_ke_conf_dir}/kesa.ini\")
  file(CREATE_LINK \"\${_ke_conf_dir}/kesa.ini\" \"\${_ke_link}\" SYMBOLIC)
")

# The start script, told the way from bin to the program folder.
file(RELATIVE_PATH KE_BIN_TO_PROGRAM_DIR "/${CMAKE_INSTALL_BINDIR}" "/${KE_INSTALL_PROGRAM_DIR}")
configure_file("${_ke_linux}/kesa_online25.sh" "${_ke_pkg}/kesa_online25" @ONLY)
install(PROGRAMS "${_ke_pkg}/kesa_online25" DESTINATION "${CMAKE_INSTALL_BINDIR}")

# Menu entry, file type and icon (the icon has one size, 32x32).
install(FILES "${_ke_linux}/kesa_online25.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" PERMISSIONS ${_ke_files})
install(FILES "${_ke_linux}/kesa_online25.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" PERMISSIONS ${_ke_files})
install(FILES "${CMAKE_SOURCE_DIR}/resources/KesaOnline.png"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps"
        RENAME kesa_online25.png PERMISSIONS ${_ke_files})

# The manual page of the start script, and the copyright and changelog of the
# package; manual page and changelog compressed without a time stamp, as
# Debian wants them.

configure_file("${_ke_linux}/kesa_online25.1" "${_ke_pkg}/kesa_online25.1" @ONLY)
configure_file("${_ke_linux}/copyright" "${_ke_pkg}/copyright" @ONLY)
configure_file("${_ke_linux}/changelog" "${_ke_pkg}/changelog" @ONLY)
foreach(_f kesa_online25.1 changelog)
  execute_process(COMMAND gzip -9nf "${_ke_pkg}/${_f}" RESULT_VARIABLE _ke_gz)
  if(NOT _ke_gz EQUAL 0)
    message(FATAL_ERROR "gzip of ${_ke_pkg}/${_f} failed")
  endif()
endforeach()
install(FILES "${_ke_pkg}/kesa_online25.1.gz"
        DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" PERMISSIONS ${_ke_files})
install(FILES "${_ke_pkg}/copyright" "${_ke_pkg}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}" PERMISSIONS ${_ke_files})
# What lintian says of the package and is meant so.
install(FILES "${_ke_linux}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        RENAME kesa PERMISSIONS ${_ke_files})

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kesa)
set(CPACK_PACKAGE_VERSION "${KE_PACKAGE_VERSION}")
set(CPACK_PACKAGE_VENDOR "t.e.v. Kontorix GmbH")
set(CPACK_PACKAGE_CONTACT "${KE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "payroll client for German employers")
set(CPACK_PACKAGE_DESCRIPTION "\
KesaOnline keeps the master data of companies and employees, the yearly
statutory rules and the monthly payroll periods of German employers and
payroll offices, sends the payroll runs to the computing service as
enciphered transfer packages and imports the list packages that come back.
The program and its updater live in /usr/lib/kesa; the menu entry starts
it, and a double-click opens its .ke2 packages.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The files are the package's: owned by root, modes as installed.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The installation settings are a conffile: dpkg asks before it replaces an
# edited one, and keeps it when the package is removed (not purged).
file(WRITE "${_ke_pkg}/conffiles" "/etc/kesa/kesa.ini\n")
# The maintainer scripts carry the settings an earlier package kept in the
# program folder to the conffile (resources/linux/preinst).
foreach(_s preinst postinst postrm)
  configure_file("${_ke_linux}/${_s}" "${_ke_pkg}/${_s}" COPYONLY)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${_ke_pkg}/conffiles" "${_ke_pkg}/preinst"
    "${_ke_pkg}/postinst" "${_ke_pkg}/postrm")
# The pay slips and lists are PDF files, which the desktop's viewer opens.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "evince | okular | qpdfview | mupdf | zathura-pdf-poppler | atril | pdf-viewer")
include(CPack)
