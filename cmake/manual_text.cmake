# Renders the manual page as plain text for the Windows package, where there
# is no man: ASCII only, with no overstrike or escape sequences (grotty's
# -cbou), so that Notepad and cmd's `type` show it as it is, and with Windows
# line ends (CRLF). The register Windows set to 1 makes the page show its
# example as a user of cmd types it, where the man page shows a POSIX shell's.
# groff's warnings fail the build, as .ci/package's check of the page does.
#
# cmake -DGROFF=groff -DPAGE=ratspan.1 -DTEXT=ratspan.txt -P manual_text.cmake
# Run at build time by a command of cmake/install.cmake; checked by
# .ci/package, which compares the packaged text with its own rendering.

foreach(variable IN ITEMS GROFF PAGE TEXT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "manual_text.cmake needs -D${variable}=...")
  endif()
endforeach()

execute_process(COMMAND "${GROFF}" -ww -man -Tascii -P-cbou -rWindows=1 "${PAGE}"
                OUTPUT_VARIABLE text ERROR_VARIABLE warnings RESULT_VARIABLE failed)
if(failed OR NOT warnings STREQUAL "" OR text STREQUAL "")
  message(FATAL_ERROR "groff could not render ${PAGE} (${failed}): ${warnings}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${TEXT}" "${text}")
