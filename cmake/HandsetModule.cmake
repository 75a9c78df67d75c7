# Handset modules: programs and libraries linked against the runtime, with their resources
# compiled by ce-rc (llvm-rc, after the expressions of raw-data blocks are evaluated) into a
# standard .res and embedded in the module's ce_rsrc section. Their C sources are C17, their C++
# sources C++20, and both see the handset's macros (ce_handset_module, cmake/Handset.cmake).
#
#   ce_add_program(NAME SOURCES ... [RC file.rc] [RC_FLAGS ...] [LIBS ...])
#   ce_add_library(NAME SOURCES ... [RC file.rc] [RC_FLAGS ...] [DEF file.def] [LIBS ...])
#   ce_embed_resources(TARGET file.rc [FLAGS ...])
#
# ce-rc preprocesses the script with clang, defining RC_INVOKED and the handset's macros, so a
# script may include <windows.h> or <afxres.h> (platform/sdk is on its include path) and gets
# the constants only. RC_FLAGS go to llvm-rc; "/n" stores a NUL after every string of the
# string table.
find_program(CE_LLVM_RC NAMES llvm-rc-14 llvm-rc REQUIRED)

# Every handset module links the runtime libraries that exist in this build.
set(CE_RUNTIME_LIBS coredll $<TARGET_NAME_IF_EXISTS:commctrl> $<TARGET_NAME_IF_EXISTS:aygshell>
    $<TARGET_NAME_IF_EXISTS:commdlg>)

function(ce_embed_resources target rc)
  cmake_parse_arguments(ARG "" "" "FLAGS" ${ARGN})
  get_filename_component(rc_path ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc_path} DIRECTORY)
  get_filename_component(rc_name ${rc_path} NAME_WE)
  get_filename_component(rc_file ${rc_path} NAME)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}.rsrc)
  set(res ${out_dir}/${rc_name}.res)
  set(asm ${out_dir}/${rc_name}.rsrc.S)
  # The resource compiler writes no dependency file: the script depends on what lies beside it.
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${rc_dir}/*.rc ${rc_dir}/*.rc2 ${rc_dir}/*.h ${rc_dir}/*.bmp
       ${rc_dir}/*.ico ${rc_dir}/*.cur ${rc_dir}/*.dlg)
  add_custom_command(
    OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ce-rc -C 65001 -I ${PROJECT_SOURCE_DIR}/platform/sdk -I ${rc_dir} ${ARG_FLAGS} -fo ${res} ${rc_file}
    WORKING_DIRECTORY ${rc_dir}
    DEPENDS ${rc_path} ${inputs} ce-rc
    COMMENT "Compiling resources ${rc_name}.rc of ${target}"
    VERBATIM)
  file(CONFIGURE OUTPUT ${asm} CONTENT
"/* Resources of ${target}, from ${rc_path}. */
  .section ce_rsrc,\"a\"
  .balign 4
  .incbin \"${res}\"
  .section .note.GNU-stack,\"\",@progbits
")
  set_source_files_properties(${asm} PROPERTIES OBJECT_DEPENDS ${res})
  target_sources(${target} PRIVATE ${asm} ${res})
  # Kept on the target for checks that compile the same script another way.
  set_target_properties(${target} PROPERTIES CE_RC_SCRIPT ${rc_path} CE_RC_FLAGS "${ARG_FLAGS}" CE_RC_RES ${res})
endfunction()

function(ce_add_program name)
  cmake_parse_arguments(ARG "" "RC" "SOURCES;LIBS;RC_FLAGS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${ARG_UNPARSED_ARGUMENTS})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES C_STANDARD 17 C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
  target_link_libraries(${name} PRIVATE ce_handset_module ce_startup ${CE_RUNTIME_LIBS} ${ARG_LIBS})
  if(ARG_RC)
    ce_embed_resources(${name} ${ARG_RC} FLAGS ${ARG_RC_FLAGS})
  endif()
endfunction()

# A handset library (NAME.dll in the build's lib folder), loaded with LoadLibraryW. With a .def
# file, its exports are the .def's (by ordinal, and by name unless NONAME), and every other
# symbol of the library is hidden. The build fails when the library defines a DllMain the loader
# could not call (tools/ce-c++/check-dll-entry).
function(ce_add_library name)
  cmake_parse_arguments(ARG "" "RC;DEF" "SOURCES;LIBS;RC_FLAGS" ${ARGN})
  if(NOT ARG_SOURCES)
    set(ARG_SOURCES ${ARG_UNPARSED_ARGUMENTS})
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".dll" C_STANDARD 17 C_STANDARD_REQUIRED ON
                                           C_EXTENSIONS OFF)
  target_link_libraries(${name} PRIVATE ce_handset_module ce_dll_entry ${CE_RUNTIME_LIBS} ${ARG_LIBS})
  add_custom_command(TARGET ${name} POST_BUILD
                     COMMAND ${PROJECT_SOURCE_DIR}/tools/ce-c++/check-dll-entry ${CMAKE_NM} $<TARGET_FILE:${name}>
                     VERBATIM)
  target_link_options(${name} PRIVATE "LINKER:--undefined=ce_module_entry")
  if(ARG_DEF)
    get_filename_component(def_path ${ARG_DEF} ABSOLUTE)
    set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    add_custom_command(
      OUTPUT ${out_dir}/exports.S ${out_dir}/exports.map
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ce-defgen ${def_path} ${out_dir}/exports.S ${out_dir}/exports.map
      DEPENDS ${def_path} ce-defgen
      COMMENT "Generating the export table of ${name}"
      VERBATIM)
    target_sources(${name} PRIVATE ${out_dir}/exports.S)
    target_link_options(${name} PRIVATE "LINKER:--version-script=${out_dir}/exports.map")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${out_dir}/exports.map)
  endif()
  if(ARG_RC)
    ce_embed_resources(${name} ${ARG_RC} FLAGS ${ARG_RC_FLAGS})
  endif()
endfunction()
