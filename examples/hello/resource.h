// Resource ids of the hello program, shared by hello.cpp and hello.rc.
#define IDS_GREETING 1
