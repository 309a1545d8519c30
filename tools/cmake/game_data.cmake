# How data generators put their outputs into the game folder ${GAME_DIR}.
#
# taigrun_pack_add(<pack> [PACKED] FILES <file>... [DEPENDS <target>...])
#   Adds files to ${GAME_DIR}/data/<pack>.pak (gfx, snd) under their own file names in lower case.
#   PACKED stores them zlib-compressed where that makes them smaller. Give the target that makes
#   the files in DEPENDS when they are generated.
# taigrun_cod_table(SOURCE <plain.ini> OUTPUT <path in GAME_DIR>)
#   Letter-encodes a plain rule table into the game folder (e.g. OUTPUT deals.cod).
# taigrun_game_file(SOURCE <file> OUTPUT <path in GAME_DIR> [DEPENDS <target>...])
#   Copies a file into the game folder.
#
# The packs are assembled once every directory has registered its files (a deferred call at the
# end of the top-level directory), so generators may live in any folder.

function(taigrun_pack_add pack)
  cmake_parse_arguments(P "PACKED" "" "FILES;DEPENDS" ${ARGN})
  set(files)
  foreach(f IN LISTS P_FILES)
    get_filename_component(abs "${f}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND files "${abs}")
  endforeach()
  if(P_PACKED)
    set_property(GLOBAL APPEND PROPERTY TAIGRUN_PACK_${pack}_ARGS --pack ${files})
  else()
    set_property(GLOBAL APPEND PROPERTY TAIGRUN_PACK_${pack}_ARGS --store ${files})
  endif()
  set_property(GLOBAL APPEND PROPERTY TAIGRUN_PACK_${pack}_FILES ${files})
  set_property(GLOBAL APPEND PROPERTY TAIGRUN_PACK_${pack}_TARGETS ${P_DEPENDS})
endfunction()

# Declares a pack that taigrun_pack_add may fill; the pack is written even when nothing is added.
function(taigrun_declare_pack pack)
  set_property(GLOBAL APPEND PROPERTY TAIGRUN_PACKS ${pack})
endfunction()

function(taigrun_cod_table)
  cmake_parse_arguments(C "" "SOURCE;OUTPUT" "" ${ARGN})
  get_filename_component(src "${C_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out "${GAME_DIR}/${C_OUTPUT}")
  add_custom_command(OUTPUT "${out}"
    COMMAND codbuild "${src}" "${out}"
    DEPENDS codbuild "${src}"
    COMMENT "Encoding rule table ${C_OUTPUT}" VERBATIM)
  string(MAKE_C_IDENTIFIER "gamefile_${C_OUTPUT}" target)
  add_custom_target(${target} ALL DEPENDS "${out}")
  set_property(GLOBAL APPEND PROPERTY TAIGRUN_GAME_DATA_TARGETS ${target})
endfunction()

function(taigrun_game_file)
  cmake_parse_arguments(G "" "SOURCE;OUTPUT" "DEPENDS" ${ARGN})
  get_filename_component(src "${G_SOURCE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(out "${GAME_DIR}/${G_OUTPUT}")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E copy "${src}" "${out}"
    DEPENDS "${src}" ${G_DEPENDS} VERBATIM)
  string(MAKE_C_IDENTIFIER "gamefile_${G_OUTPUT}" target)
  add_custom_target(${target} ALL DEPENDS "${out}")
  set_property(GLOBAL APPEND PROPERTY TAIGRUN_GAME_DATA_TARGETS ${target})
endfunction()

# Writes every declared pack and hangs it, with the single files, under the gamedata target.
function(taigrun_finish_game_data)
  get_property(packs GLOBAL PROPERTY TAIGRUN_PACKS)
  set(outputs)
  set(producers)
  foreach(pack IN LISTS packs)
    get_property(args GLOBAL PROPERTY TAIGRUN_PACK_${pack}_ARGS)
    get_property(files GLOBAL PROPERTY TAIGRUN_PACK_${pack}_FILES)
    get_property(targets GLOBAL PROPERTY TAIGRUN_PACK_${pack}_TARGETS)
    set(list_file "${CMAKE_BINARY_DIR}/data/${pack}.list")
    list(JOIN args "\n" content)
    file(GENERATE OUTPUT "${list_file}" CONTENT "${content}\n")
    set(out "${GAME_DIR}/data/${pack}.pak")
    add_custom_command(OUTPUT "${out}"
      COMMAND pakbuild "${out}" "@${list_file}"
      DEPENDS pakbuild "${list_file}" ${files} ${targets}
      COMMENT "Writing ${pack}.pak" VERBATIM)
    list(APPEND outputs "${out}")
    list(APPEND producers ${targets})
  endforeach()
  add_custom_target(gamedata_packs ALL DEPENDS ${outputs})
  if(producers)
    list(REMOVE_DUPLICATES producers)
    add_dependencies(gamedata_packs ${producers})
  endif()
  get_property(files GLOBAL PROPERTY TAIGRUN_GAME_DATA_TARGETS)
  add_dependencies(gamedata gamedata_packs ${files})

  # The manifest of what the data steps wrote; it runs every build and rewrites only a change.
  add_custom_target(game_manifest ALL
    COMMAND ${CMAKE_COMMAND} -DDIR=${GAME_DIR} -P ${CMAKE_SOURCE_DIR}/cmake/write_manifest.cmake VERBATIM)
  add_dependencies(game_manifest gamedata)
  if(TARGET playlets_scenes)
    add_dependencies(game_manifest playlets_scenes)
  endif()
endfunction()
