# Install rules and packages for ratspan: the executable, its manual page and
# its licence and README, in the standard install folders, and CPack settings
# for a Debian package (.deb) and a tarball (.tar.gz) on Linux, and a .zip on
# Windows. The version, from VERSION, is written into the manual page here and
# into the packages' names and the .deb's control data and changelog. The .deb
# follows Debian policy: a machine-readable copyright file in place of
# LICENSE, a changelog and the manual page gzipped with -9n, and the lintian
# overrides it needs, each with its reason. On Windows everything goes into
# one folder, ratspan.exe beside its documents: the manual page as plain
# text, as there is no man to read it, and README.txt, the first steps for a
# user of Windows, with Windows line ends (CRLF) and the version written in.
# Included at the end of the top-level CMakeLists.txt.
#
# Checked by .ci/package, which installs a release build into a staging folder
# and uninstalls it by its manifest, runs the installed tool, renders the page,
# builds both packages, compares their contents with the expected list of
# files and runs lintian on the .deb, which must report no error or warning;
# given the Windows build, it builds the .zip, compares its contents (README.txt
# against its source, with CRLF line ends) and runs the unpacked ratspan.exe
# under wine.

include(GNUInstallDirs)

set(RATSPAN_MAINTAINER "The ratspan developers <maintainer@ratspan.invalid>"
    CACHE STRING "Who maintains the packages, as 'Name <address>' (the .deb's Maintainer)")
# dpkg and lintian want a name and a mail address; an address without them is
# not one, and an empty one leaves the package without a maintainer.
if(NOT RATSPAN_MAINTAINER MATCHES "^[^<>@\n]*[^<>@\n ] <[^<>@ \n]+@[^<>@ \n]+\\.[^<>@ \n]+>$")
  message(FATAL_ERROR "RATSPAN_MAINTAINER must read 'Name <user@host.domain>', not '${RATSPAN_MAINTAINER}'")
endif()

# The page is written with its version left open; the one written here is the
# one installed, and `man -l` shows it from the build folder.
configure_file(ratspan.1.in ratspan.1 @ONLY)

if(WIN32)
  # A Windows program is unpacked into a folder of its own and run from there,
  # with its documents beside it: ratspan.exe, LICENSE, README.md, README.txt
  # and ratspan.txt, the manual page as text. README.txt is kept with LF line
  # ends, as every file of the source is, and gets Windows' CRLF here.
  install(TARGETS ratspan RUNTIME DESTINATION .)
  configure_file(packaging/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES LICENSE README.md "${PROJECT_BINARY_DIR}/README.txt" DESTINATION .)
  find_program(RATSPAN_GROFF groff DOC "groff, which renders the manual page as text for Windows")
  if(RATSPAN_GROFF)
    add_custom_command(
      OUTPUT ratspan.txt
      COMMAND "${CMAKE_COMMAND}" "-DGROFF=${RATSPAN_GROFF}" "-DPAGE=${PROJECT_BINARY_DIR}/ratspan.1"
              "-DTEXT=${PROJECT_BINARY_DIR}/ratspan.txt" -P "${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake"
      DEPENDS "${PROJECT_BINARY_DIR}/ratspan.1" "${PROJECT_SOURCE_DIR}/cmake/manual_text.cmake"
      COMMENT "Rendering the manual page as text: ratspan.txt")
    add_custom_target(ratspan_manual_text ALL DEPENDS ratspan.txt)
    install(FILES "${PROJECT_BINARY_DIR}/ratspan.txt" DESTINATION .)
  else()
    message(WARNING "ratspan: groff not found (Debian: groff-base): the install and the .zip "
                    "leave out ratspan.txt, the manual page as text")
  endif()
else()
  install(TARGETS ratspan RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
  install(FILES "${PROJECT_BINARY_DIR}/ratspan.1" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  install(FILES LICENSE README.md DESTINATION "${CMAKE_INSTALL_DOCDIR}")
endif()

# Written to CPackConfig.cmake as given, without a second round of escapes.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ratspan)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The ratspan developers")
set(CPACK_PACKAGE_CONTACT "${RATSPAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "count the integers in an interval with rational ends")
# No brackets here: CPack splits the description as a CMake list, and a lone
# bracket keeps it from splitting the lines.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "ratspan reads an interval of the number line with rational ends, written\n"
    "in bracket notation, from the first line of ratspan.in in the working\n"
    "directory, and writes how many integers it holds to ratspan.out, in exact\n"
    "integer arithmetic. A line outside the notation or its bounds is refused\n"
    "through a failed assertion that names the broken condition, so the tool\n"
    "serves as a validator of its input as well.")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_RESOURCE_FILE_README "${PROJECT_SOURCE_DIR}/README.md")
# CPack installs the one component, every install rule's, by name rather than
# as "ALL": its install then writes its list of files to
# install_manifest_Unspecified.txt and leaves alone install_manifest.txt, the
# list of a user's own `cmake --install`, by which HACKING.md uninstalls.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
# Packages ship a stripped executable, as a distribution's own would.
set(CPACK_STRIP_FILES ON)

# The tarball is named after the system and processor it runs on, as is the
# folder it unpacks to: ratspan-1.2.3-Linux-x86_64.tar.gz holds
# ratspan-1.2.3-Linux-x86_64/bin/ratspan. (The .deb names the architecture
# in Debian's words.) Windows has a .zip, named as Windows names its
# platforms: ratspan-1.2.3-win64.zip holds ratspan-1.2.3-win64/ratspan.exe.
if(WIN32)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_SYSTEM_NAME "${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
  set(CPACK_GENERATOR TGZ)
endif()
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  list(APPEND CPACK_GENERATOR DEB)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RATSPAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(CMAKE_CROSSCOMPILING)
  # dpkg names the builder's architecture, not the target's; and the target's
  # libraries are not in the builder's package database, so their dependencies
  # cannot be worked out here (a static executable has none).
  set(ratspan_deb_architectures
      "x86_64=amd64;AMD64=amd64;i386=i386;i486=i386;i586=i386;i686=i386;s390x=s390x;aarch64=arm64")
  foreach(pair IN LISTS ratspan_deb_architectures)
    string(REPLACE "=" ";" pair "${pair}")
    list(GET pair 0 processor)
    if(CMAKE_SYSTEM_PROCESSOR STREQUAL processor)
      list(GET pair 1 CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    endif()
  endforeach()
else()
  # dpkg-shlibdeps finds the libraries a dynamic executable needs; for a
  # static one it finds none and the package depends on nothing.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The Debian package's own files. Its copyright file says in Debian's
# machine-readable format (copyright-format 1.0) what LICENSE says, the MIT
# licence, which Debian calls Expat; it is made from LICENSE, so that the two
# cannot part. The changelog's entry and the page carry VERSION.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" ratspan_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
if(NOT ratspan_license MATCHES "^MIT License\n\nCopyright \\(c\\) ([^\n]+)\n\n(Permission [^\n].*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE is not the MIT licence in its usual shape ('MIT License', "
                      "a blank line, 'Copyright (c) YEAR HOLDER', a blank line, the text)")
endif()
set(ratspan_copyright "${CMAKE_MATCH_1}")
# In a field's continuation lines every line starts with a space, and a blank
# line is a lone full stop.
string(REPLACE "\n\n" "\n.\n" ratspan_license "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " ratspan_license " ${ratspan_license}")
set(ratspan_debian "${PROJECT_BINARY_DIR}/debian")
configure_file(packaging/debian/copyright.in "${ratspan_debian}/copyright" @ONLY)
configure_file(packaging/debian/changelog.in "${ratspan_debian}/changelog" @ONLY)
# The overrides are all about the static link: a dynamically linked build has
# none to make, and lintian would call them unused. The configuration that
# is packaged decides: a single-configuration build has one, and for a
# multi-configuration one it is cpack's -C, Release without it, as in
# CMake's install.
configure_file(packaging/debian/lintian-overrides "${ratspan_debian}/overrides/ratspan" COPYONLY)
if(ratspan_multi_config)
  set(ratspan_packaged_config "")
else()
  set(ratspan_packaged_config "${CMAKE_BUILD_TYPE}")
endif()

# Plain installs and the tarball keep LICENSE and the page as written. The
# Debian package's staging folder is changed before it is packed: LICENSE
# gives way to the copyright file (Debian keeps licences there and nowhere
# else), the changelog and any overrides join it, and the page and the
# changelog are compressed with gzip -9n, as policy wants (no name or time in
# the header, so the files are reproducible).
set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_BINARY_DIR}/ratspan_cpack_prebuild.cmake")
file(CONFIGURE OUTPUT "${CPACK_PRE_BUILD_SCRIPTS}" @ONLY CONTENT [=[
# Generated by cmake/install.cmake: makes the Debian package's staging folder
# a Debian package's.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(usr "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
  set(doc "${usr}/@CMAKE_INSTALL_DOCDIR@")
  set(page "${usr}/@CMAKE_INSTALL_MANDIR@/man1/ratspan.1")
  foreach(file IN ITEMS "${doc}/LICENSE" "${page}")
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "${file} is not in the Debian package's staging folder")
    endif()
  endforeach()
  file(REMOVE "${doc}/LICENSE")
  set(mode FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  file(COPY "@ratspan_debian@/copyright" "@ratspan_debian@/changelog" DESTINATION "${doc}" ${mode})
  # The lintian overrides are for a static executable, which only the
  # configurations in ratspan_static_configs are.
  set(config "@ratspan_packaged_config@")
  if(NOT config)
    set(config "${CPACK_BUILD_CONFIG}")
  endif()
  if(NOT config)
    set(config Release)
  endif()
  string(TOUPPER "${config}" config)
  string(TOUPPER "@ratspan_static_configs@" static_configs)
  list(FIND static_configs "${config}" static)
  if(NOT static EQUAL -1)
    file(COPY "@ratspan_debian@/overrides/ratspan" DESTINATION "${usr}/share/lintian/overrides" ${mode})
  endif()
  find_program(RATSPAN_GZIP gzip REQUIRED)
  foreach(file IN ITEMS "${page}" "${doc}/changelog")
    execute_process(COMMAND "${RATSPAN_GZIP}" -9nf "${file}" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip -9n ${file} failed: ${failed}")
    endif()
  endforeach()
endif()
]=])

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\.git/" "/build/" "/examples/ratspan\\.out$")

include(CPack)
