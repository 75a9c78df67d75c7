// ce-rc [llvm-rc options] -fo FILE.res SCRIPT.rc: the handset's resource compiler.
//
// The script is preprocessed as llvm-rc would (clang, RC_INVOKED, the Windows target) with the
// handset's macros, the expressions of its raw-data blocks are evaluated (raw_data.h), and
// llvm-rc compiles the result. -I, -D and -U reach the preprocessor; every option goes to
// llvm-rc, which also looks for the files the script names in the -I folders.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "raw_data.h"

extern char** environ;

namespace {

int run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (int rc = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ)) {
    std::cerr << "ce-rc: cannot run " << args[0] << "\n";
    return rc;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) < 0) return 1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

bool read_file(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  text = s.str();
  return true;
}

bool is_option(const std::string& a) { return a.size() > 1 && (a[0] == '-' || a[0] == '/'); }

// An option of llvm-rc that takes the next argument as its value.
bool takes_value(std::string a) {
  for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  a = a.substr(1);
  return a == "c" || a == "d" || a == "fo" || a == "i" || a == "l" || a == "ln" || a == "u";
}

// Removes the temporary files however the run ends.
struct TempFiles {
  std::vector<std::string> paths;
  ~TempFiles() {
    for (const std::string& p : paths) std::remove(p.c_str());
  }
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || is_option(args.back())) {
    std::cerr << "usage: ce-rc [llvm-rc options] -fo FILE.res SCRIPT.rc\n";
    return 2;
  }
  std::string script = args.back();
  args.pop_back();
  std::string output;
  std::vector<std::string> preprocess = {CE_RC_CLANG, "--driver-mode=gcc", "-target", "x86_64-pc-windows-msvc-coff",
                                         "-E", "-xc", "-DRC_INVOKED"};
  for (const char* d : {CE_RC_DEFINES}) preprocess.push_back(std::string("-D") + d);
  for (size_t i = 0; i < args.size(); ++i) {
    if (!is_option(args[i]) || !takes_value(args[i])) continue;
    if (i + 1 == args.size()) {
      std::cerr << "ce-rc: " << args[i] << " needs a value\n";
      return 2;
    }
    std::string flag(1, static_cast<char>(std::toupper(static_cast<unsigned char>(args[i][1]))));
    if (flag == "I" || flag == "D" || flag == "U") preprocess.insert(preprocess.end(), {"-" + flag, args[i + 1]});
    if (args[i].size() == 3 && (args[i][1] == 'f' || args[i][1] == 'F')) output = args[i + 1];
    ++i;
  }
  if (output.empty()) {
    std::cerr << "ce-rc: -fo FILE.res is missing\n";
    return 2;
  }

  TempFiles temp;
  std::string preprocessed = output + ".pre.rc";
  std::string rewritten = output + ".rc";
  temp.paths = {preprocessed, rewritten};
  preprocess.insert(preprocess.end(), {script, "-o", preprocessed});
  if (int rc = run(preprocess)) return rc;

  std::string text;
  if (!read_file(preprocessed, text)) {
    std::cerr << "ce-rc: cannot read " << preprocessed << "\n";
    return 1;
  }
  ce::rc::RewriteResult r = ce::rc::rewrite_raw_data(text, script);
  if (!r.ok()) {
    std::cerr << r.error << "\n";
    return 1;
  }
  std::ofstream out(rewritten, std::ios::binary | std::ios::trunc);
  out << r.text;
  out.close();
  if (!out) {
    std::cerr << "ce-rc: cannot write " << rewritten << "\n";
    return 1;
  }

  std::vector<std::string> compile = {CE_RC_LLVM_RC, "-no-preprocess"};
  compile.insert(compile.end(), args.begin(), args.end());
  // Named relative to the current folder: llvm-rc reads an absolute path whose first letters
  // spell one of its slash options (/c..., /d..., /i...) as that option.
  compile.push_back(std::filesystem::relative(rewritten).string());
  return run(compile);
}
