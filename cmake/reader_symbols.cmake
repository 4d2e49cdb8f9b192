# Checks that no definition outside the reader can stand in for one of its
# own, from the symbols that nm lists for its object (READER) and for the
# tool's other objects (OTHERS):
# - READER defines, as global symbols, exactly the functions that HEADER
#   (interval.h) declares, each as a strong function (nm's T), so its
#   helpers and tables are all static;
# - READER references no symbol, defined or not anywhere: nothing it calls or
#   reads is taken from another object, so no other definition can take a
#   helper's place (in C, a function declared inline but not static is only
#   an inline definition, and a call to it may go to an external definition);
# - no object of OTHERS defines a symbol of any name that READER defines or
#   references.
# The objects must be compiled without inlining and without link-time
# optimisation, so that every call shows (tests/CMakeLists.txt says how).
#
# cmake -DNM=nm -DHEADER=interval.h -DREADER=interval.o -DOTHERS="a.o;b.o" -P reader_symbols.cmake
# Run by ctest as the test reader_symbols; HACKING.md shows the fault it
# catches.

# A script starts with the oldest policies; IN_LIST needs those of 3.3 on.
cmake_minimum_required(VERSION 3.21)

foreach(variable IN ITEMS NM HEADER READER OTHERS)
  if(NOT DEFINED ${variable} OR "${${variable}}" STREQUAL "")
    message(FATAL_ERROR "reader_symbols.cmake needs -D${variable}=...")
  endif()
endforeach()

# The functions the header declares: a declaration, out of comments, is a
# type, a name and a parameter list in parentheses.
file(READ "${HEADER}" header)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " header "${header}")
string(REGEX REPLACE "//[^\n]*" " " header "${header}")
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t\n*]+[A-Za-z_][A-Za-z0-9_]*[ \t\n]*\\([^();{}]*\\)"
       declarations "${header}")
set(declared "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "^.*[ \t\n*]([A-Za-z_][A-Za-z0-9_]*)[ \t\n]*\\(.*$" "\\1" name "${declaration}")
  list(APPEND declared "${name}")
endforeach()
list(SORT declared)
if(NOT declared)
  message(FATAL_ERROR "no function declaration found in ${HEADER}")
endif()

# Reads an object's symbols in POSIX form, one "name type ..." a line, into
# <prefix>_names and <prefix>_types. Section and assembler-local names, which
# start with a dot (COFF lists its sections), are no names of the program.
function(read_symbols object prefix)
  if(NOT EXISTS "${object}")
    message(FATAL_ERROR "no object ${object}")
  endif()
  execute_process(COMMAND "${NM}" -P "${object}" OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors RESULT_VARIABLE failed)
  if(failed OR NOT errors STREQUAL "")
    message(FATAL_ERROR "${NM} -P ${object} failed (${failed}): ${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(names "")
  set(types "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([^ ]+) ([A-Za-z?-])( |$)")
      message(FATAL_ERROR "${NM} -P ${object}: a line not of the form 'name type ...': ${line}")
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(type "${CMAKE_MATCH_2}")
    if(NOT name MATCHES "^\\.")
      list(APPEND names "${name}")
      list(APPEND types "${type}")
    endif()
  endforeach()
  set(${prefix}_names "${names}" PARENT_SCOPE)
  set(${prefix}_types "${types}" PARENT_SCOPE)
endfunction()

# nm's letters: U an undefined symbol, w and v a weak one that is undefined,
# N and n debugging data; a capital (and u, i) a global definition.
set(undefined_types U w v)

read_symbols("${READER}" reader)
set(exported "")
set(referenced "")
set(faults "")
list(LENGTH reader_names count)
if(count EQUAL 0)
  message(FATAL_ERROR "${READER} lists no symbol")
endif()
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET reader_names ${i} name)
  list(GET reader_types ${i} type)
  if(type IN_LIST undefined_types)
    list(APPEND referenced "${name}")
    list(APPEND faults "the reader references ${name} (nm: ${type}), which another object must define")
  elseif(type MATCHES "^[A-MO-Zui]$")
    list(APPEND exported "${name}")
    if(NOT name IN_LIST declared)
      list(APPEND faults "the reader defines ${name} (nm: ${type}) globally, which interval.h does not declare: make it static")
    elseif(NOT type STREQUAL "T")
      list(APPEND faults "the reader defines ${name} as nm's ${type}, not as a strong function (T)")
    endif()
  endif()
endforeach()
foreach(name IN LISTS declared)
  if(NOT name IN_LIST exported)
    list(APPEND faults "the reader does not define ${name}, which interval.h declares")
  endif()
endforeach()
list(REMOVE_DUPLICATES reader_names)

foreach(other IN LISTS OTHERS)
  read_symbols("${other}" other)
  list(LENGTH other_names count)
  if(count EQUAL 0)
    continue()
  endif()
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    list(GET other_names ${i} name)
    list(GET other_types ${i} type)
    if(NOT type IN_LIST undefined_types AND NOT type MATCHES "^[Nn]$" AND name IN_LIST reader_names)
      get_filename_component(file "${other}" NAME)
      list(APPEND faults "${file} defines ${name} (nm: ${type}), a name that the reader defines or references")
    endif()
  endforeach()
endforeach()

list(JOIN declared ", " declared)
if(faults)
  list(JOIN faults "\n  " faults)
  message(FATAL_ERROR "the reader's symbols (interval.h declares ${declared}):\n  ${faults}")
endif()
list(JOIN exported ", " exported)
list(LENGTH reader_names count)
message(STATUS "the reader defines ${exported} globally, as interval.h declares, and "
               "references no symbol; no other object defines any of its ${count} names")
