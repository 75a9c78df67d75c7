// resource.h : Identifiers of the notes example's resources.
#define IDR_MENUBAR     100
#define IDM_MAIN_MENU   101

// LoadString takes IDS_TITLE for the caption of questions and IDS_UNTITLED for a note without a
// name.
#define IDS_NEW         200
#define IDS_MENU        201
#define IDS_TITLE       202
#define IDS_UNTITLED    203

// OnCommand receives these in the low word of WM_COMMAND's wParam.
#define IDM_NEW         300
#define IDM_MENU        301
#define IDM_OPEN        302
#define IDM_SAVE        303
#define IDM_SAVEAS      304
#define IDM_DELETE      305
#define IDM_EXIT        306

#define IDD_OPEN        400
#define IDD_SAVEAS      401
#define IDC_NOTES       1001
#define IDC_NAME        1002
#define IDC_TEXT        1003
