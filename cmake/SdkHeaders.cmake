# ce_sdk_ast_dump(OUT_VAR): a custom command in the calling folder that dumps the syntax tree of a
# unit including every SDK header (clang's textual dump); sets OUT_VAR to the dump's path and
# CE_SDK_HEADERS to the headers' names. Needs CE_AST_CXX (clang).
find_program(CE_AST_CXX NAMES clang++-14 clang++)

function(ce_sdk_ast_dump out_var)
  set(sdk_dir ${PROJECT_SOURCE_DIR}/platform/sdk)
  file(GLOB sdk_headers CONFIGURE_DEPENDS RELATIVE ${sdk_dir} ${sdk_dir}/*.h)
  set(unit ${CMAKE_CURRENT_BINARY_DIR}/sdk_headers.cpp)
  set(unit_text "// Every SDK header.\n")
  foreach(header ${sdk_headers})
    string(APPEND unit_text "#include <${header}>\n")
  endforeach()
  file(CONFIGURE OUTPUT ${unit} CONTENT "${unit_text}")
  list(TRANSFORM sdk_headers PREPEND ${sdk_dir}/ OUTPUT_VARIABLE sdk_header_paths)
  set(dump ${CMAKE_CURRENT_BINARY_DIR}/sdk_headers.ast)
  add_custom_command(
    OUTPUT ${dump}
    COMMAND sh -c "\"$0\" -std=c++20 -fshort-wchar -U_FORTIFY_SOURCE -I\"$1\" -fsyntax-only -fno-color-diagnostics -Xclang -ast-dump \"$2\" > \"$3\""
            ${CE_AST_CXX} ${sdk_dir} ${unit} ${dump}
    DEPENDS ${unit} ${sdk_header_paths}
    COMMENT "Dumping the syntax tree of the SDK headers"
    VERBATIM)
  set(${out_var} ${dump} PARENT_SCOPE)
  set(CE_SDK_HEADERS ${sdk_headers} PARENT_SCOPE)
endfunction()
