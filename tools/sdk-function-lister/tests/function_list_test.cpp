/*
 * Runs the parsers and both generators over one small hand-written AST dump, so no clang or SDK is
 * needed. Each test feeds the same dump through declared_functions with the prefix "/sdk/" and,
 * where types matter, through overloaded_names, then checks the lists or searches the generated
 * text. The expectations of all the tests hang on that shared dump: a declaration added, moved or
 * retyped there can change the lists, the function count and the script sections together.
 */
#include "function_list.h"

#include <gtest/gtest.h>

namespace ce::sdkcheck {
namespace {

// A dump as clang prints it: a location names its file only when the file changes, a range may
// end in another file than it begins, and a redeclaration repeats its function.
constexpr std::string_view kDump = R"(TranslationUnitDecl 0x1 <<invalid sloc>> <invalid sloc>
|-TypedefDecl 0x2 </sdk/windef.h:50:1, col:23> col:23 referenced BYTE 'unsigned char'
|-LinkageSpecDecl 0x3 </sdk/winuser.h:10:1, line:20:1> line:10:8 C
| |-FunctionDecl 0x4 <line:11:1, col:69> col:16 LoadCursorW 'HCURSOR (HINSTANCE, LPCWSTR)'
| | `-ParmVarDecl 0x5 <col:28, col:38> col:38 hInstance 'HINSTANCE'
| |-FunctionDecl 0x6 <line:12:1, /usr/include/x86_64-linux-gnu/sys/cdefs.h:310:54> /usr/include/wchar.h:223:15 wcslen 'size_t (const wchar_t *) noexcept(true)' extern
| |-FunctionDecl 0x7 <line:605:1, col:20> col:12 used swprintf 'int (wchar_t *__restrict, size_t, const wchar_t *__restrict, ...) noexcept(true)' extern
| `-FunctionDecl 0x8 <line:626:1, col:20> col:12 vswprintf 'int (wchar_t *__restrict, size_t, const wchar_t *__restrict, __va_list_tag *) noexcept(true)' extern
|-FunctionDecl 0x9 </sdk/wcrt.h:57:1, col:57> col:5 swprintf 'int (wchar_t *, const wchar_t *, ...)'
|-FunctionDecl 0xa prev 0x9 <line:58:1, col:57> col:5 swprintf 'int (wchar_t *, const wchar_t *, ...)'
|-FunctionDecl 0xb <line:59:1, col:67> col:5 vswprintf 'int (wchar_t *, const wchar_t *, __va_list_tag *)'
|-FunctionDecl 0xc <line:60:1, <scratch space>:3:1> col:1 pasted 'void ()'
|-FunctionDecl 0xd </sdk/winbase.h:5:1, col:10> col:5 implicit used memcpy 'void *(void *, const void *, unsigned long)'
|-FunctionDecl 0xe <line:7:1, col:40> col:5 WinMain 'int (HINSTANCE, HINSTANCE, LPWSTR, int)'
|-FunctionDecl 0xf <other/extra.h:1:1, col:10> col:5 Elsewhere 'void ()'
`-FunctionDecl 0x10 <line:2:1, col:10> col:5 AlsoElsewhere 'void ()'
)";

// Relative locations make the order of dump lines matter. The first swprintf says only line:605:1,
// and it belongs to wchar.h because the wcslen location before it ended there, after its range had
// passed through cdefs.h.
TEST(SdkFunctionList, FollowsTheDumpsFileAcrossLinesAndKeepsEachFunctionOnce) {
  auto functions = declared_functions(kDump, "/sdk/");
  std::vector<std::string> names, files;
  for (const auto& f : functions) {
    names.push_back(f.name);
    files.push_back(f.file);
  }
  // wcslen and the counted swprintf are the C library's; pasted lies in a macro's scratch
  // space; memcpy is the compiler's implicit declaration; the last two are in a header named by
  // a relative path.
  EXPECT_EQ(names, (std::vector<std::string>{"LoadCursorW", "swprintf", "vswprintf", "WinMain"}));
  // WinMain gives only line:7:1, so its file comes from the memcpy line above it: a skipped
  // declaration must still move the current file.
  EXPECT_EQ(files, (std::vector<std::string>{"/sdk/winuser.h", "/sdk/wcrt.h", "/sdk/wcrt.h", "/sdk/winbase.h"}));
  // The whole dump counts here, not just /sdk/. Both swprintf lines in wcrt.h have one type; the
  // differing one is in wchar.h.
  EXPECT_EQ(overloaded_names(kDump), (std::vector<std::string>{"swprintf", "vswprintf"}));
}

TEST(SdkFunctionList, TheProgramSpellsTheTypeOfAnOverloadAndLeavesEntryPointsOut) {
  std::string program = address_program(declared_functions(kDump, "/sdk/"), {"windows.h"},
                                        overloaded_names(kDump), {"WinMain"});
  EXPECT_NE(program.find("#include <windows.h>"), std::string::npos);
  // LoadCursorW has a single type, so its address is unambiguous without a static_cast.
  EXPECT_NE(program.find("reinterpret_cast<AnyFunction>(&LoadCursorW)"), std::string::npos);
  EXPECT_NE(program.find("static_cast<int (*)(wchar_t *, const wchar_t *, ...)>(&swprintf)"), std::string::npos);
  // The dump spells the last parameter __va_list_tag *, which the program has to write as va_list.
  EXPECT_NE(program.find("static_cast<int (*)(wchar_t *, const wchar_t *, va_list)>(&vswprintf)"),
            std::string::npos);
  EXPECT_EQ(program.find("WinMain"), std::string::npos);
  // Four functions are listed and WinMain is excepted, leaving 3.
  EXPECT_NE(program.find("of 3 declared functions"), std::string::npos);
}

TEST(SdkFunctionList, TheVersionScriptExportsTheSdkAndTheInternalSetAndHidesTheRest) {
  std::string script = version_script(declared_functions(kDump, "/sdk/"), overloaded_names(kDump),
                                      {"ce::gwes::work_area", "wmemset"});
  // find returns npos, the largest size_t, for a missing "global:" or C++ block, which breaks this
  // ordering. The offsets bound the searches below, hence ASSERT.
  auto global = script.find("global:"), cxx = script.find("extern \"C++\""), local = script.find("local: *;");
  ASSERT_TRUE(global < cxx && cxx < local) << script;
  // Matches a whole line at either indent, so "swprintf;" cannot be found inside "vswprintf;".
  auto in = [&](const std::string& line, size_t from, size_t to) {
    size_t at = script.find("\n    " + line + "\n", from);
    if (at == std::string::npos) at = script.find("\n      " + line + "\n", from);
    return at != std::string::npos && at < to;
  };
  for (const char* c : {"LoadCursorW;", "swprintf;", "vswprintf;", "WinMain;", "wmemset;"})
    EXPECT_TRUE(in(c, global, cxx)) << c;
  // The ? demands at least one character after the name, which the parameter list of a demangled
  // C++ name supplies.
  for (const char* cxx_name : {"swprintf?*;", "vswprintf?*;", "ce::gwes::work_area?*;"})
    EXPECT_TRUE(in(cxx_name, cxx, local)) << cxx_name;
  EXPECT_FALSE(in("LoadCursorW?*;", cxx, local));
  // Also covers AlsoElsewhere, which contains this text.
  EXPECT_EQ(script.find("Elsewhere"), std::string::npos);
  EXPECT_EQ(script.find("wcslen"), std::string::npos);  // the C library's, not the SDK's
}

}  // namespace
}  // namespace ce::sdkcheck
