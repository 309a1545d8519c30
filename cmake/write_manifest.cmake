# Lists the game folder's data files with their sizes in <DIR>/manifest.txt, which the game checks
# at start, so a missing, cut or replaced file is found before anything reads it.
#   cmake -DDIR=<game folder> -P write_manifest.cmake
# The file is rewritten only when the list changed.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${DIR}" "${DIR}/data/*" "${DIR}/Playlets/*")
list(FILTER files EXCLUDE REGEX "(\\.tmp|\\.log)$")
list(SORT files)
set(content "# size in bytes, then the file, relative to the game folder; written by the build\n")
foreach(f IN LISTS files)
  file(SIZE "${DIR}/${f}" size)
  string(APPEND content "${size} ${f}\n")
endforeach()
set(out "${DIR}/manifest.txt")
set(old "")
if(EXISTS "${out}")
  file(READ "${out}" old)
endif()
if(NOT old STREQUAL content)
  file(WRITE "${out}.new" "${content}")
  file(RENAME "${out}.new" "${out}")
endif()
