// Resource identifiers of the help viewer.
#define IDD_HELP 100
#define IDC_HTML 101

#define IDS_HELP 200
#define IDS_CANNOT_OPEN 201
