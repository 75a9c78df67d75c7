// A library built with ce-c++ -shared: one export by ordinal only, and a string resource.
#include <windows.h>

extern "C" int WINAPI PluginValue(void) { return 240; }
