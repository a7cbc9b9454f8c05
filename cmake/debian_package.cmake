# The Debian package that scripts/package.sh builds with CPack: what cmake --install
# puts in place, under /usr. dpkg-shlibdeps finds the libraries the programs and the
# window module link; the emulator is opened by name at run time, so no ELF file names
# it and its package is named here, found from the file that holds its soname.
get_filename_component(x86emu_dir ${X86EMU_LIBRARY} DIRECTORY)
execute_process(COMMAND dpkg-query -S ${x86emu_dir}/${X86EMU_SONAME}
                OUTPUT_VARIABLE x86emu_owner ERROR_QUIET RESULT_VARIABLE x86emu_found)
if(x86emu_found EQUAL 0 AND x86emu_owner MATCHES "^([^:]+):")
  set(QM_X86EMU_PACKAGE ${CMAKE_MATCH_1})
else()
  set(QM_X86EMU_PACKAGE "")
  message(STATUS "No Debian package holds ${X86EMU_SONAME}: a .deb made here cannot depend on it")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# scripts/package.sh puts the builder's DEBFULLNAME and DEBEMAIL in its place.
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Quillmark developers <quillmark@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS ${QM_X86EMU_PACKAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming system for beginners, on the PC's text and VGA screens")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmark is a beginner's programming system. A program is a plain text file
with one statement per line in an English-like language: SAY to print, GET to
read, IF and LOOP blocks, HOW TO subprograms, arrays, text and VGA graphics,
sprites and sound.
.
qmark, the interpreter, runs a program in a window, in a terminal, or as plain
text for scripts. qmred, the resource editor, makes the file of pictures,
sprites and sounds that a program uses.")
include(CPack)
