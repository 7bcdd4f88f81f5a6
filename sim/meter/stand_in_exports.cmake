# Helpers for the stand-in DLLs that jx loads from its own folder.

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
