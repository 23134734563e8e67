# The fonts the GUI tests see. A machine's own font set-up decides which file
# "Helvetica" or "sans-serif" ends up in (DejaVu Sans on a bare machine, Nimbus
# Sans once ghostscript's URW fonts are there), so the GUI tests never run under
# it: the GUI tests run under each of two fontconfig set-ups of the build's own,
# and the test application loads its one font by file (testsupport/gui).
#
#   dejavu  only the files of fonts-dejavu-core
#   urw     only the URW base fonts, preferred for the usual family names
#           (Helvetica, Times, Courier, sans-serif, serif, monospace)
#
# KE_TEST_FONT_DIR is the folder of the test application's font files
# (KE_URW_FONT_DIR, KE_URW_T1_FONT_DIR and KE_LIBERATION_FONT_DIR those of the
# further families a test may load by file: Nimbus Sans and Liberation Sans,
# the metrics of Helvetica and Arial);
# KE_TEST_FONT_VARIANTS lists "name=fonts.conf" pairs: under the first each GUI
# suite runs on its own with its plain name, under the others each GUI test
# executable runs once as a whole (KeGtestSuites.cmake).

set(KE_TEST_FONT_DIR /usr/share/fonts/truetype/dejavu CACHE PATH
    "Folder of the DejaVu font files of the GUI tests")
set(KE_URW_FONT_DIR /usr/share/fonts/opentype/urw-base35 CACHE PATH
    "Folder of the URW base fonts of the second GUI test set-up")
set(KE_LIBERATION_FONT_DIR /usr/share/fonts/truetype/liberation2 CACHE PATH
    "Folder of the Liberation fonts (fonts-liberation2) the layout walk tries")
# The same URW fonts as Type 1 files: what Qt takes for "Nimbus Sans" from a
# desktop's font set-up (their line spacing differs from the OpenType files').
set(KE_URW_T1_FONT_DIR /usr/share/fonts/type1/urw-base35 CACHE PATH
    "Folder of the URW base fonts' Type 1 files (fonts-urw-base35) of the walk's desktop set-up")

set(_ke_fonts ${CMAKE_BINARY_DIR}/test-fonts)
set(_ke_dejavu_files DejaVuSans.ttf DejaVuSans-Bold.ttf DejaVuSansMono.ttf
    DejaVuSansMono-Bold.ttf DejaVuSerif.ttf DejaVuSerif-Bold.ttf)

# One folder with exactly the core files, so that extra DejaVu variants a
# machine may have (condensed, light) never take part.
file(MAKE_DIRECTORY ${_ke_fonts}/dejavu-files)
foreach(f IN LISTS _ke_dejavu_files)
  if(NOT EXISTS ${KE_TEST_FONT_DIR}/${f})
    message(FATAL_ERROR "GUI tests: ${KE_TEST_FONT_DIR}/${f} is missing (fonts-dejavu-core)")
  endif()
  file(CREATE_LINK ${KE_TEST_FONT_DIR}/${f} ${_ke_fonts}/dejavu-files/${f} SYMBOLIC)
endforeach()

function(_ke_write_fontconfig name dirs aliases)
  set(conf "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n")
  foreach(d IN LISTS dirs)
    string(APPEND conf "  <dir>${d}</dir>\n")
  endforeach()
  string(APPEND conf "  <cachedir>${_ke_fonts}/${name}-cache</cachedir>\n${aliases}</fontconfig>\n")
  file(WRITE ${_ke_fonts}/${name}.conf "${conf}")
endfunction()

_ke_write_fontconfig(dejavu "${_ke_fonts}/dejavu-files" "")

set(_ke_urw_aliases "")
foreach(pair "Helvetica=Nimbus Sans" "Arial=Nimbus Sans" "MS Sans Serif=Nimbus Sans"
             "sans-serif=Nimbus Sans" "Times=Nimbus Roman" "serif=Nimbus Roman"
             "Courier=Nimbus Mono PS" "courier=Nimbus Mono PS" "monospace=Nimbus Mono PS")
  string(REPLACE "=" ";" p "${pair}")
  list(GET p 0 from)
  list(GET p 1 to)
  string(APPEND _ke_urw_aliases
    "  <alias binding=\"strong\"><family>${from}</family><prefer><family>${to}</family></prefer></alias>\n")
endforeach()
_ke_write_fontconfig(urw "${KE_URW_FONT_DIR}" "${_ke_urw_aliases}")

set(KE_TEST_FONT_VARIANTS "dejavu=${_ke_fonts}/dejavu.conf" "urw=${_ke_fonts}/urw.conf")
if(NOT EXISTS ${KE_URW_FONT_DIR}/NimbusSans-Regular.otf)
  # Without the URW files the second set-up would quietly be the first one.
  set(KE_TEST_FONT_VARIANTS "dejavu=${_ke_fonts}/dejavu.conf" "urw=MISSING")
  message(WARNING "GUI tests: no URW base fonts in ${KE_URW_FONT_DIR} (fonts-urw-base35); "
                  "the urw test set-up fails")
endif()
