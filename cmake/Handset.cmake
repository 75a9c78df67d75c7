# Compile settings of everything that runs inside the handset: 16-bit wide characters, our own
# SDK headers, and no fortified C library wrappers (they assume 32-bit wide characters).
add_library(ce_handset INTERFACE)
target_compile_options(ce_handset INTERFACE -fshort-wchar -U_FORTIFY_SOURCE)
target_include_directories(ce_handset INTERFACE ${PROJECT_SOURCE_DIR}/platform/sdk)

# Adds the handset flags to an existing target.
function(ce_handset_target target)
  target_link_libraries(${target} PUBLIC ce_handset)
endfunction()
