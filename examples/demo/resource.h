// Resource ids of ce-demo.
#define IDS_TITLE 1
#define IDS_TEXT 2
