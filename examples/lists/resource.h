// resource.h : Identifiers of the lists example's resources.
#define IDD_LISTS     101
#define IDS_TITLE     102
#define IDC_FRUIT     1001
#define IDC_CHOSEN    1002
#define IDC_LINES     1003
#define IDC_SMALL     1004
#define IDC_LARGE     1005
#define IDC_STATIC    (-1)
