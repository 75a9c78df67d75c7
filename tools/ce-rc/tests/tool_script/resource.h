//{{NO_DEPENDENCIES}}
// Resource ids, as the usual IDE tools write them.
#define IDR_MENUBAR                     100
#define IDM_OK                          101
#define IDS_OK                          102
#define IDD_ABOUT                       103
#define IDS_TITLE                       104

// Next default values for new objects
#ifdef APSTUDIO_INVOKED
#ifndef APSTUDIO_READONLY_SYMBOLS
#define _APS_NEXT_RESOURCE_VALUE        105
#endif
#endif
