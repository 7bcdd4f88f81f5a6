# Helpers for the stand-ins: their portable cores and the DLLs that jx loads.

# jx_undecorated_exports(TARGET EXPORT...)
# The DLL exports its __stdcall entries under their plain names (no "@N" on 32-bit), as the real
# libraries do; after linking, the export table is checked for each named entry.
function(jx_undecorated_exports target)
  target_link_options(${target} PRIVATE -Wl,--kill-at)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DDLL=$<TARGET_FILE:${target}>
            "-DEXPORTS=${ARGN}" -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_exports.cmake
    VERBATIM)
endfunction()

# jx_stand_in_core(NAME)
# The portable core of a stand-in: every source of the calling folder that needs no Windows
# header, as the static library NAME (built natively too, for its tests), over the lab model.
macro(jx_stand_in_core name)
  jx_glob_sources(${name}_sources ${CMAKE_CURRENT_SOURCE_DIR})
  list(FILTER ${name}_sources EXCLUDE REGEX "_win\\.cpp$")
  add_library(${name} STATIC ${${name}_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC jx_sim_lab)
endmacro()

# jx_stand_in_dll(TARGET SOURCE source CORE core OUTPUT name [FOLDER sub] [DEFINE macro]
#                 [EXPORTS entry...])
# A stand-in DLL named OUTPUT.dll from SOURCE over the core library, without debug sections;
# a variant of another build goes into FOLDER (below the calling folder's build folder) with
# DEFINE set. With EXPORTS its __stdcall entries carry their plain names, checked after linking.
function(jx_stand_in_dll target)
  cmake_parse_arguments(A "" "SOURCE;CORE;OUTPUT;FOLDER;DEFINE" "EXPORTS" ${ARGN})
  add_library(${target} SHARED ${A_SOURCE})
  target_link_libraries(${target} PRIVATE ${A_CORE})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_OUTPUT} PREFIX "")
  if(A_FOLDER)
    set_target_properties(${target} PROPERTIES
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${A_FOLDER}
                          ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/${A_FOLDER})
  endif()
  if(A_DEFINE)
    target_compile_definitions(${target} PRIVATE ${A_DEFINE})
  endif()
  jx_strip_debug(${target})
  if(A_EXPORTS)
    jx_undecorated_exports(${target} ${A_EXPORTS})
  endif()
endfunction()
