# Compile settings of everything that runs inside the handset: 16-bit wide characters, our own
# SDK headers, and no fortified C library wrappers (they assume 32-bit wide characters).
add_library(ce_handset INTERFACE)
target_compile_options(ce_handset INTERFACE -fshort-wchar -U_FORTIFY_SOURCE)
target_include_directories(ce_handset INTERFACE ${PROJECT_SOURCE_DIR}/platform/sdk)

# Adds the handset flags to an existing target.
function(ce_handset_target target)
  target_link_libraries(${target} PUBLIC ce_handset)
endfunction()

# What handset sources see of the system they are built for: the platform's macros, and none of
# the host's (the C library's headers do not need them). Programs and libraries built with
# ce_add_program, ce_add_library or ce-c++ get these; the runtime itself does not.
set(CE_MODULE_DEFINES _WIN32 _WIN32_WCE=0x501 UNDER_CE=0x501 WINCE UNICODE _UNICODE)
set(CE_MODULE_UNDEFINES unix __unix __unix__ linux __linux __linux__ __gnu_linux__)
add_library(ce_handset_module INTERFACE)
target_link_libraries(ce_handset_module INTERFACE ce_handset)
target_compile_definitions(ce_handset_module INTERFACE ${CE_MODULE_DEFINES})
list(TRANSFORM CE_MODULE_UNDEFINES PREPEND "-U" OUTPUT_VARIABLE ce_module_undefine_flags)
target_compile_options(ce_handset_module INTERFACE ${ce_module_undefine_flags})
# For handset modules the SDK is the system's headers, as with ce-c++: warnings are about the
# module's own code, not about the casts in the SDK's message macros it uses as statements.
target_include_directories(ce_handset_module SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/platform/sdk)
