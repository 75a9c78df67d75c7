// Common controls: initialisation, image lists, the tree view, the command bar, the progress bar,
// the trackbar, the tab strip and property sheets.
#pragma once

#include "windef.h"
#include "prsht.h"

// The bits are combined in INITCOMMONCONTROLSEX.dwICC to choose which control classes to register.
// ICC_WIN95_CLASSES covers the whole low byte, so it includes the six bits above it but not
// ICC_DATE_CLASSES or ICC_COOL_CLASSES, which must be added separately.
#define ICC_LISTVIEW_CLASSES 0x00000001
#define ICC_TREEVIEW_CLASSES 0x00000002
#define ICC_BAR_CLASSES 0x00000004
#define ICC_TAB_CLASSES 0x00000008
#define ICC_UPDOWN_CLASS 0x00000010
#define ICC_PROGRESS_CLASS 0x00000020
#define ICC_WIN95_CLASSES 0x000000FF
#define ICC_DATE_CLASSES 0x00000100
#define ICC_COOL_CLASSES 0x00000400

// Notification codes count down from zero in unsigned arithmetic, so NM_CLICK is 0xFFFFFFFE. They
// stay unsigned to compare equal with the UINT code in NMHDR without a signed/unsigned mismatch.
#define NM_FIRST (0U - 0U)
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)

// Both values have a non-zero top byte, which RGB never produces (white is 0x00FFFFFF), so neither
// can be mistaken for a real colour.
#define CLR_NONE 0xFFFFFFFFL
#define CLR_DEFAULT 0xFF000000L
// The tab strip's codes start at -550, so TCN_SELCHANGE is -551, or 0xFFFFFDD9. TCN_SELCHANGING
// comes before the change and a TRUE answer stops it; TCN_SELCHANGE comes afterwards, when
// TabCtrl_GetCurSel gives the new tab.
#define TCN_FIRST (0U - 550U)
#define TCN_KEYDOWN (TCN_FIRST - 0)
#define TCN_SELCHANGE (TCN_FIRST - 1)
#define TCN_SELCHANGING (TCN_FIRST - 2)

#define PROGRESS_CLASSW L"msctls_progress32"
#define PROGRESS_CLASS PROGRESS_CLASSW
#define PBS_SMOOTH 0x01
#define PBS_VERTICAL 0x04
// Messages based on WM_USER have a meaning only for one window class. WM_USER + 1 is PBM_SETRANGE
// here, TBM_GETRANGEMIN for a trackbar and TB_ENABLEBUTTON for a tool bar, so sending one to the
// wrong window does something else instead of failing.
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
// PBM_SETRANGE packs both limits into lParam as 16-bit halves; this one passes them as separate
// parameters, low in wParam and high in lParam, for ranges beyond 16 bits.
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)

// The trackbar (slider).
#define TRACKBAR_CLASSW L"msctls_trackbar32"
#define TRACKBAR_CLASS TRACKBAR_CLASSW
// TBS_HORZ, TBS_BOTTOM and TBS_RIGHT are zero, so they are the defaults and cannot be tested with
// &. TBS_TOP and TBS_LEFT share one bit, which is read according to whether TBS_VERT is set.
#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_GETTIC (WM_USER + 3)
#define TBM_SETTIC (WM_USER + 4)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_CLEARTICS (WM_USER + 9)
#define TBM_GETNUMTICS (WM_USER + 16)
#define TBM_SETTICFREQ (WM_USER + 20)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)
// These are not messages, although they share the TB_ prefix with the tool bar's. They are the
// scroll codes a trackbar puts in the low word of wParam when it sends its parent WM_HSCROLL or
// WM_VSCROLL.
#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

#define WC_TABCONTROLW L"SysTabControl32"
#define WC_TABCONTROL WC_TABCONTROLW
#define TCS_BOTTOM 0x0002
#define TCS_FIXEDWIDTH 0x0400
#define TCIF_TEXT 0x0001
#define TCIF_IMAGE 0x0002
#define TCIF_PARAM 0x0008
// The tab strip and the tree view have message ranges of their own, 0x1300 and 0x1100, so unlike
// the WM_USER messages above their numbers do not overlap with another control's.
#define TCM_FIRST 0x1300
#define TCM_GETITEMCOUNT (TCM_FIRST + 4)
#define TCM_GETITEMW (TCM_FIRST + 60)
#define TCM_SETITEMW (TCM_FIRST + 61)
#define TCM_INSERTITEMW (TCM_FIRST + 62)
#define TCM_GETITEM TCM_GETITEMW
#define TCM_SETITEM TCM_SETITEMW
#define TCM_INSERTITEM TCM_INSERTITEMW
#define TCM_DELETEITEM (TCM_FIRST + 8)
#define TCM_DELETEALLITEMS (TCM_FIRST + 9)
#define TCM_GETITEMRECT (TCM_FIRST + 10)
#define TCM_GETCURSEL (TCM_FIRST + 11)
#define TCM_SETCURSEL (TCM_FIRST + 12)
#define TCM_HITTEST (TCM_FIRST + 13)
#define TCM_ADJUSTRECT (TCM_FIRST + 40)
#define TCHT_NOWHERE 0x0001
#define TCHT_ONITEMICON 0x0002
#define TCHT_ONITEMLABEL 0x0004
// Equals 0x0006, so test it with & and not with ==: a hit on the label alone gives 0x0004.
#define TCHT_ONITEM (TCHT_ONITEMICON | TCHT_ONITEMLABEL)

// Tool bar buttons, as menu-bar resources describe them.
#define I_IMAGENONE (-2)
// States and styles are kept in the BYTE fields fsState and fsStyle of the button records, so a
// new value must fit in eight bits. A button without TBSTATE_ENABLED is greyed, so a zeroed
// fsState gives a disabled button.
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10
#define TBSTATE_WRAP 0x20
#define TBSTYLE_BUTTON 0x0000
#define TBSTYLE_SEP 0x0001
#define TBSTYLE_CHECK 0x0002
#define TBSTYLE_GROUP 0x0004
// Equals 0x0006: a check button that also belongs to a group, where pressing one releases the
// others next to it.
#define TBSTYLE_CHECKGROUP (TBSTYLE_GROUP | TBSTYLE_CHECK)
#define TBSTYLE_DROPDOWN 0x0008
#define TBSTYLE_AUTOSIZE 0x0010
#define TBSTYLE_NOPREFIX 0x0020

// The tree view.
#define WC_TREEVIEWW L"SysTreeView32"
#define WC_TREEVIEW WC_TREEVIEWW
#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_EDITLABELS 0x0008
#define TVS_DISABLEDRAGDROP 0x0010
#define TVS_SHOWSELALWAYS 0x0020
#define TVS_NOTOOLTIPS 0x0080
#define TVS_CHECKBOXES 0x0100
#define TVS_TRACKSELECT 0x0200
#define TVS_SINGLEEXPAND 0x0400
#define TVS_FULLROWSELECT 0x1000
#define TVS_NOSCROLL 0x2000
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040
#define TVIF_DI_SETITEM 0x1000
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040
#define TVIS_EXPANDPARTIAL 0x0080
// The overlay and state image indexes are four-bit numbers inside the state word, not flags. Each
// can be 1 to 15, and 0 means no image.
#define TVIS_OVERLAYMASK 0x0F00
#define TVIS_STATEIMAGEMASK 0xF000
#define TVIS_USERMASK 0xF000
// The three callback values are all -1 in the type of their field. They mark data the parent
// supplies on TVN_GETDISPINFO, so LPSTR_TEXTCALLBACKW must be recognised by comparison and never
// read as a string.
#define I_CHILDRENCALLBACK (-1)
#define I_IMAGECALLBACK (-1)
#define LPSTR_TEXTCALLBACKW ((LPWSTR)-1L)
#define LPSTR_TEXTCALLBACK LPSTR_TEXTCALLBACKW
// Reserved values at the top of the address range, not items. On a 32-bit target TVI_ROOT is
// 0xFFFF0000 and TVI_SORT 0xFFFF0003. The cast through ULONG_PTR sign-extends them when pointers
// are wider. The last three are for hInsertAfter.
#define TVI_ROOT ((HTREEITEM)(ULONG_PTR)-0x10000)
#define TVI_FIRST ((HTREEITEM)(ULONG_PTR)-0x0FFFF)
#define TVI_LAST ((HTREEITEM)(ULONG_PTR)-0x0FFFE)
#define TVI_SORT ((HTREEITEM)(ULONG_PTR)-0x0FFFD)
// The low two bits are a number, not flags: TVE_TOGGLE is 3, which contains both TVE_COLLAPSE and
// TVE_EXPAND, so compare after masking off the modifiers. TVE_COLLAPSERESET is a modifier that
// goes with TVE_COLLAPSE and also deletes the children.
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
#define TVE_TOGGLE 0x0003
#define TVE_EXPANDPARTIAL 0x4000
#define TVE_COLLAPSERESET 0x8000
#define TVSIL_NORMAL 0
#define TVSIL_STATE 2
// The codes serve two messages. TVM_GETNEXTITEM takes them as the relation to follow, while
// TVM_SELECTITEM takes only TVGN_CARET, TVGN_DROPHILITE and TVGN_FIRSTVISIBLE, as the kind of
// selection to make.
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009
#define TVGN_LASTVISIBLE 0x000A
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002
#define TVHT_NOWHERE 0x0001
#define TVHT_ONITEMICON 0x0002
#define TVHT_ONITEMLABEL 0x0004
#define TVHT_ONITEMINDENT 0x0008
#define TVHT_ONITEMBUTTON 0x0010
#define TVHT_ONITEMRIGHT 0x0020
#define TVHT_ONITEMSTATEICON 0x0040
// Equals 0x0046. The indent, the expand button and the space to the right of the label are left
// out, so a tap on a button does not count as a tap on its item.
#define TVHT_ONITEM (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)
#define TVHT_ABOVE 0x0100
#define TVHT_BELOW 0x0200
#define TVHT_TORIGHT 0x0400
#define TVHT_TOLEFT 0x0800
#define TVM_FIRST 0x1100
#define TVM_INSERTITEMW (TVM_FIRST + 50)
#define TVM_INSERTITEM TVM_INSERTITEMW
#define TVM_DELETEITEM (TVM_FIRST + 1)
#define TVM_EXPAND (TVM_FIRST + 2)
#define TVM_GETITEMRECT (TVM_FIRST + 4)
#define TVM_GETCOUNT (TVM_FIRST + 5)
#define TVM_GETINDENT (TVM_FIRST + 6)
#define TVM_SETINDENT (TVM_FIRST + 7)
#define TVM_GETIMAGELIST (TVM_FIRST + 8)
#define TVM_SETIMAGELIST (TVM_FIRST + 9)
#define TVM_GETNEXTITEM (TVM_FIRST + 10)
#define TVM_SELECTITEM (TVM_FIRST + 11)
#define TVM_GETITEMW (TVM_FIRST + 62)
#define TVM_GETITEM TVM_GETITEMW
#define TVM_SETITEMW (TVM_FIRST + 63)
#define TVM_SETITEM TVM_SETITEMW
#define TVM_GETVISIBLECOUNT (TVM_FIRST + 16)
#define TVM_HITTEST (TVM_FIRST + 17)
#define TVM_SORTCHILDREN (TVM_FIRST + 19)
#define TVM_ENSUREVISIBLE (TVM_FIRST + 20)
#define TVM_SORTCHILDRENCB (TVM_FIRST + 21)
#define TVM_SETITEMHEIGHT (TVM_FIRST + 27)
#define TVM_GETITEMHEIGHT (TVM_FIRST + 28)
#define TVM_SETBKCOLOR (TVM_FIRST + 29)
#define TVM_SETTEXTCOLOR (TVM_FIRST + 30)
#define TVM_GETBKCOLOR (TVM_FIRST + 31)
#define TVM_GETTEXTCOLOR (TVM_FIRST + 32)
#define TVM_GETITEMSTATE (TVM_FIRST + 39)
#define TVN_FIRST (0U - 400U)
// For the selection and for expanding, the ...ING code comes first and a TRUE answer refuses the
// change; the ...ED code reports it once done. TVN_SELCHANGEDW works out as -451.
#define TVN_SELCHANGINGW (TVN_FIRST - 50)
#define TVN_SELCHANGING TVN_SELCHANGINGW
#define TVN_SELCHANGEDW (TVN_FIRST - 51)
#define TVN_SELCHANGED TVN_SELCHANGEDW
#define TVN_GETDISPINFOW (TVN_FIRST - 52)
#define TVN_GETDISPINFO TVN_GETDISPINFOW
#define TVN_ITEMEXPANDINGW (TVN_FIRST - 54)
#define TVN_ITEMEXPANDING TVN_ITEMEXPANDINGW
#define TVN_ITEMEXPANDEDW (TVN_FIRST - 55)
#define TVN_ITEMEXPANDED TVN_ITEMEXPANDEDW
#define TVN_DELETEITEMW (TVN_FIRST - 58)
#define TVN_DELETEITEM TVN_DELETEITEMW
#define TVN_KEYDOWN (TVN_FIRST - 12)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
// Moves an image index into the bits of TVIS_STATEIMAGEMASK: index 2 gives 0x2000. The index must
// be 0 to 15, since 16 would give 0x10000, outside the mask.
#define INDEXTOSTATEIMAGEMASK(i) ((i) << 12)

// The tool bar behind the command bar, its standard images and the command bar's adornments.
#define TOOLBARCLASSNAMEW L"ToolbarWindow32"
#define TOOLBARCLASSNAME TOOLBARCLASSNAMEW
// A marker in place of a module handle: in TBADDBITMAP.hInst it makes nID one of the IDB_ numbers
// below instead of a resource of the program.
#define HINST_COMMCTRL ((HINSTANCE)-1)
#define IDB_STD_SMALL_COLOR 0
#define IDB_STD_LARGE_COLOR 1
#define IDB_VIEW_SMALL_COLOR 4
#define IDB_VIEW_LARGE_COLOR 5
// The STD_ and VIEW_ numbers are positions inside their own strip. Add the index at which the
// strip was placed: if it was added after 15 images, STD_COPY is image 15 + 1 = 16.
#define STD_CUT 0
#define STD_COPY 1
#define STD_PASTE 2
#define STD_UNDO 3
#define STD_REDOW 4
#define STD_DELETE 5
#define STD_FILENEW 6
#define STD_FILEOPEN 7
#define STD_FILESAVE 8
#define STD_PRINTPRE 9
#define STD_PROPERTIES 10
#define STD_HELP 11
#define STD_FIND 12
#define STD_REPLACE 13
#define STD_PRINT 14
#define VIEW_LARGEICONS 0
#define VIEW_SMALLICONS 1
#define VIEW_LIST 2
#define VIEW_DETAILS 3
#define VIEW_SORTNAME 4
#define VIEW_SORTSIZE 5
#define VIEW_SORTDATE 6
#define VIEW_SORTTYPE 7
#define VIEW_PARENTFOLDER 8
#define VIEW_NETCONNECT 9
#define VIEW_NETDISCONNECT 10
#define VIEW_NEWFOLDER 11
// Flags for CommandBar_AddAdornments. The close button has no flag because it is added in any
// case.
#define CMDBAR_HELP 0x0001
#define CMDBAR_OK 0x0002
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_CHECKBUTTON (WM_USER + 2)
#define TB_PRESSBUTTON (WM_USER + 3)
#define TB_HIDEBUTTON (WM_USER + 4)
#define TB_ISBUTTONENABLED (WM_USER + 9)
#define TB_ISBUTTONCHECKED (WM_USER + 10)
#define TB_ISBUTTONPRESSED (WM_USER + 11)
#define TB_ISBUTTONHIDDEN (WM_USER + 12)
#define TB_SETSTATE (WM_USER + 17)
#define TB_GETSTATE (WM_USER + 18)
#define TB_ADDBITMAP (WM_USER + 19)
#define TB_DELETEBUTTON (WM_USER + 22)
#define TB_GETBUTTON (WM_USER + 23)
#define TB_BUTTONCOUNT (WM_USER + 24)
#define TB_COMMANDTOINDEX (WM_USER + 25)
#define TB_GETITEMRECT (WM_USER + 29)
// Takes sizeof(TBBUTTON) in wParam, and must reach a tool bar created directly with CreateWindow
// before any buttons are added, so that it knows the layout of the records.
#define TB_BUTTONSTRUCTSIZE (WM_USER + 30)
#define TB_SETBUTTONSIZE (WM_USER + 31)
#define TB_SETBITMAPSIZE (WM_USER + 32)
#define TB_AUTOSIZE (WM_USER + 33)
#define TB_SETIMAGELIST (WM_USER + 48)
#define TB_GETIMAGELIST (WM_USER + 49)
#define TB_INSERTBUTTONW (WM_USER + 67)
#define TB_INSERTBUTTON TB_INSERTBUTTONW
#define TB_ADDBUTTONSW (WM_USER + 68)
#define TB_ADDBUTTONS TB_ADDBUTTONSW

// Image lists.
#define ILC_MASK 0x0001
// Apart from ILC_MASK, these are values of one field and not separate flags: the number is the
// bits per pixel, so ILC_COLOR24 is 24 and contains the bits of both ILC_COLOR8 and ILC_COLOR16.
// Mask with 0xFE and compare. A 32-bit list with a mask is 0x0021.
#define ILC_COLOR 0x0000
#define ILC_COLORDDB 0x00FE
#define ILC_COLOR4 0x0004
#define ILC_COLOR8 0x0008
#define ILC_COLOR16 0x0010
#define ILC_COLOR24 0x0018
#define ILC_COLOR32 0x0020
#define ILD_NORMAL 0x0000
#define ILD_TRANSPARENT 0x0001
#define ILD_BLEND25 0x0002
#define ILD_FOCUS ILD_BLEND25
#define ILD_BLEND50 0x0004
#define ILD_SELECTED ILD_BLEND50
#define ILD_BLEND ILD_BLEND50
#define ILD_MASK 0x0010
#define ILD_IMAGE 0x0020

// Tool bar button messages, which the soft-key menu bar takes for its keys.
#define TB_ENABLEBUTTON (WM_USER + 1)
#define TB_GETBUTTONINFOW (WM_USER + 63)
#define TB_SETBUTTONINFOW (WM_USER + 64)
#define TB_GETBUTTONINFO TB_GETBUTTONINFOW
#define TB_SETBUTTONINFO TB_SETBUTTONINFOW
// The bits say which fields of TBBUTTONINFOW are to be read or written; fields without their bit
// are ignored.
#define TBIF_IMAGE 0x00000001
#define TBIF_TEXT 0x00000002
#define TBIF_STATE 0x00000004
#define TBIF_STYLE 0x00000008
#define TBIF_LPARAM 0x00000010
#define TBIF_COMMAND 0x00000020
#define TBIF_SIZE 0x00000040
// The top bit stands apart from the field bits because it selects no field: it changes how wParam
// names the button.
#define TBIF_BYINDEX 0x80000000

#ifndef RC_INVOKED

// The records and prototypes from here on are hidden from the resource compiler, which can use the
// constants above but cannot parse C declarations.
typedef struct tagINITCOMMONCONTROLSEX {
  // Must be set to sizeof(INITCOMMONCONTROLSEX) before the call.
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

typedef struct {
  // Must hold sizeof(TBBUTTONINFOW) before either message is sent. With 32-bit pointers that is 32
  // bytes, the two BYTEs and the WORD sharing four of them.
  UINT cbSize;
  DWORD dwMask;
  int idCommand;
  int iImage;
  BYTE fsState;
  BYTE fsStyle;
  WORD cx;
  DWORD_PTR lParam;
  LPWSTR pszText;
  // Needed when reading the text, where it gives the room in pszText in characters, not bytes.
  int cchText;
} TBBUTTONINFOW, *LPTBBUTTONINFOW;
typedef TBBUTTONINFOW TBBUTTONINFO;
typedef LPTBBUTTONINFOW LPTBBUTTONINFO;

typedef struct tagPBRANGE {
  int iLow;
  int iHigh;
} PBRANGE, *PPBRANGE;

typedef struct tagTCITEMW {
  // Only the fields named by TCIF_ bits here take part. To read the text, set TCIF_TEXT, point
  // pszText at a buffer and give its length in cchTextMax.
  UINT mask;
  DWORD dwState;
  DWORD dwStateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
} TCITEMW, *LPTCITEMW;
typedef TCITEMW TCITEM;
typedef LPTCITEMW LPTCITEM;

typedef struct tagTCHITTESTINFO {
  POINT pt;
  UINT flags;
} TCHITTESTINFO, *LPTCHITTESTINFO;

#define TabCtrl_GetItemCount(hwnd) ((int)SendMessageW(hwnd, TCM_GETITEMCOUNT, 0, 0))
#define TabCtrl_GetCurSel(hwnd) ((int)SendMessageW(hwnd, TCM_GETCURSEL, 0, 0))
// Changing the tab this way does not send TCN_SELCHANGE, so the caller has to switch the page
// shown itself.
#define TabCtrl_SetCurSel(hwnd, i) SendMessageW(hwnd, TCM_SETCURSEL, (WPARAM)(i), 0)
#define TabCtrl_InsertItem(hwnd, i, pitem) SendMessageW(hwnd, TCM_INSERTITEMW, (WPARAM)(i), (LPARAM)(pitem))
#define TabCtrl_GetItemRect(hwnd, i, prc) SendMessageW(hwnd, TCM_GETITEMRECT, (WPARAM)(i), (LPARAM)(prc))

// Image lists.
struct _IMAGELIST;
// The structure is only declared, so a program can hold the handle but not look inside, and the
// compiler refuses it where an HTREEITEM is wanted.
typedef struct _IMAGELIST* HIMAGELIST;

// The tree view's records and the macros over its messages.
struct _TREEITEM;
typedef struct _TREEITEM* HTREEITEM;

typedef struct tagTVITEMW {
  // TVIF_ bits for the fields that are valid. The item itself is named by hItem, and TVM_GETITEMW
  // and TVM_SETITEMW need it filled in as well.
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  // Limits which bits of state are changed. To make an item bold without touching its expansion,
  // set both state and stateMask to TVIS_BOLD.
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
} TVITEMW, *LPTVITEMW;
typedef TVITEMW TVITEM;
typedef LPTVITEMW LPTVITEM;
#define TV_ITEM TVITEM

typedef struct tagTVINSERTSTRUCTW {
  // TVI_ROOT or NULL inserts at the top level.
  HTREEITEM hParent;
  // An existing sibling to insert after, or TVI_FIRST, TVI_LAST or TVI_SORT.
  HTREEITEM hInsertAfter;
  TVITEMW item;
} TVINSERTSTRUCTW, *LPTVINSERTSTRUCTW;
typedef TVINSERTSTRUCTW TVINSERTSTRUCT;
typedef LPTVINSERTSTRUCTW LPTVINSERTSTRUCT;
#define TV_INSERTSTRUCT TVINSERTSTRUCT

typedef struct tagNMTREEVIEWW {
  // The header comes first in each notification record so that the lParam of WM_NOTIFY can be read
  // as an NMHDR to find the code, and then cast to the full record.
  NMHDR hdr;
  // Its meaning depends on the code: a TVC_ cause for a selection change, a TVE_ action for
  // expanding or collapsing.
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
} NMTREEVIEWW, *LPNMTREEVIEWW;
typedef NMTREEVIEWW NMTREEVIEW;
typedef LPNMTREEVIEWW LPNMTREEVIEW;
#define NM_TREEVIEW NMTREEVIEW

// TVN_GETDISPINFO: the parent fills in what the item's mask asks for (a text given as
// LPSTR_TEXTCALLBACK, an image given as I_IMAGECALLBACK); TVIF_DI_SETITEM keeps the answer.
typedef struct tagNMTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
} NMTVDISPINFOW, *LPNMTVDISPINFOW;
typedef NMTVDISPINFOW NMTVDISPINFO;
typedef LPNMTVDISPINFOW LPNMTVDISPINFO;
#define TV_DISPINFO NMTVDISPINFO

typedef struct tagTVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
} NMTVKEYDOWN, *LPNMTVKEYDOWN;
#define TV_KEYDOWN NMTVKEYDOWN

typedef struct tagTVHITTESTINFO {
  // The caller fills in the point, in client coordinates; the control fills in flags and hItem,
  // which is NULL when no item is there.
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
} TVHITTESTINFO, *LPTVHITTESTINFO;
#define TV_HITTESTINFO TVHITTESTINFO

// The first two arguments are the lParam values of the two items, not their handles, so the items
// must have been given something there to compare. The third is TVSORTCB.lParam. A negative result
// puts the first item before the second.
typedef int(CALLBACK* PFNTVCOMPARE)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
typedef struct tagTVSORTCB {
  HTREEITEM hParent;
  PFNTVCOMPARE lpfnCompare;
  LPARAM lParam;
} TVSORTCB, *LPTVSORTCB;

#define TreeView_InsertItem(hwnd, lpis) ((HTREEITEM)SendMessageW((hwnd), TVM_INSERTITEMW, 0, (LPARAM)(lpis)))
#define TreeView_DeleteItem(hwnd, hitem) ((BOOL)SendMessageW((hwnd), TVM_DELETEITEM, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_DeleteAllItems(hwnd) ((BOOL)SendMessageW((hwnd), TVM_DELETEITEM, 0, (LPARAM)TVI_ROOT))
#define TreeView_Expand(hwnd, hitem, code) \
  ((BOOL)SendMessageW((hwnd), TVM_EXPAND, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
// The item goes in through the same memory the rectangle comes back in: the comma expression first
// stores the handle at the start of *prc and then sends the message. prc is evaluated twice, so it
// must have no side effects. A TRUE code asks for the label's rectangle alone, FALSE for the whole
// line.
#define TreeView_GetItemRect(hwnd, hitem, prc, code) \
  (*(HTREEITEM*)(prc) = (hitem), (BOOL)SendMessageW((hwnd), TVM_GETITEMRECT, (WPARAM)(code), (LPARAM)(RECT*)(prc)))
#define TreeView_GetCount(hwnd) ((UINT)SendMessageW((hwnd), TVM_GETCOUNT, 0, 0))
#define TreeView_GetIndent(hwnd) ((UINT)SendMessageW((hwnd), TVM_GETINDENT, 0, 0))
#define TreeView_SetIndent(hwnd, indent) ((BOOL)SendMessageW((hwnd), TVM_SETINDENT, (WPARAM)(indent), 0))
#define TreeView_GetImageList(hwnd, iImage) ((HIMAGELIST)SendMessageW((hwnd), TVM_GETIMAGELIST, (WPARAM)(iImage), 0))
#define TreeView_SetImageList(hwnd, himl, iImage) \
  ((HIMAGELIST)SendMessageW((hwnd), TVM_SETIMAGELIST, (WPARAM)(iImage), (LPARAM)(HIMAGELIST)(himl)))
// The navigation macros below all come down to this one and give NULL when there is nothing
// further. To walk a level, start with TreeView_GetChild and repeat TreeView_GetNextSibling until
// NULL; fetch the next sibling before deleting the current item, as its handle is no use
// afterwards.
#define TreeView_GetNextItem(hwnd, hitem, code) \
  ((HTREEITEM)SendMessageW((hwnd), TVM_GETNEXTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_GetChild(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_CHILD)
#define TreeView_GetNextSibling(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_NEXT)
#define TreeView_GetPrevSibling(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PREVIOUS)
#define TreeView_GetParent(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PARENT)
#define TreeView_GetFirstVisible(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_FIRSTVISIBLE)
#define TreeView_GetNextVisible(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_NEXTVISIBLE)
#define TreeView_GetPrevVisible(hwnd, hitem) TreeView_GetNextItem(hwnd, hitem, TVGN_PREVIOUSVISIBLE)
#define TreeView_GetLastVisible(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_LASTVISIBLE)
#define TreeView_GetSelection(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_CARET)
#define TreeView_GetDropHilight(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_DROPHILITE)
#define TreeView_GetRoot(hwnd) TreeView_GetNextItem(hwnd, NULL, TVGN_ROOT)
#define TreeView_Select(hwnd, hitem, code) \
  ((BOOL)SendMessageW((hwnd), TVM_SELECTITEM, (WPARAM)(code), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SelectItem(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_CARET)
#define TreeView_SelectDropTarget(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_DROPHILITE)
#define TreeView_SelectSetFirstVisible(hwnd, hitem) TreeView_Select(hwnd, hitem, TVGN_FIRSTVISIBLE)
#define TreeView_GetItem(hwnd, pitem) ((BOOL)SendMessageW((hwnd), TVM_GETITEMW, 0, (LPARAM)(TVITEMW*)(pitem)))
#define TreeView_SetItem(hwnd, pitem) ((BOOL)SendMessageW((hwnd), TVM_SETITEMW, 0, (LPARAM)(const TVITEMW*)(pitem)))
#define TreeView_GetVisibleCount(hwnd) ((UINT)SendMessageW((hwnd), TVM_GETVISIBLECOUNT, 0, 0))
#define TreeView_HitTest(hwnd, lpht) ((HTREEITEM)SendMessageW((hwnd), TVM_HITTEST, 0, (LPARAM)(LPTVHITTESTINFO)(lpht)))
#define TreeView_SortChildren(hwnd, hitem, recurse) \
  ((BOOL)SendMessageW((hwnd), TVM_SORTCHILDREN, (WPARAM)(recurse), (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SortChildrenCB(hwnd, psort, recurse) \
  ((BOOL)SendMessageW((hwnd), TVM_SORTCHILDRENCB, (WPARAM)(recurse), (LPARAM)(LPTVSORTCB)(psort)))
#define TreeView_EnsureVisible(hwnd, hitem) ((BOOL)SendMessageW((hwnd), TVM_ENSUREVISIBLE, 0, (LPARAM)(HTREEITEM)(hitem)))
#define TreeView_SetItemHeight(hwnd, iHeight) ((int)SendMessageW((hwnd), TVM_SETITEMHEIGHT, (WPARAM)(int)(iHeight), 0))
#define TreeView_GetItemHeight(hwnd) ((int)SendMessageW((hwnd), TVM_GETITEMHEIGHT, 0, 0))
#define TreeView_SetBkColor(hwnd, clr) ((COLORREF)SendMessageW((hwnd), TVM_SETBKCOLOR, 0, (LPARAM)(clr)))
#define TreeView_SetTextColor(hwnd, clr) ((COLORREF)SendMessageW((hwnd), TVM_SETTEXTCOLOR, 0, (LPARAM)(clr)))
#define TreeView_GetBkColor(hwnd) ((COLORREF)SendMessageW((hwnd), TVM_GETBKCOLOR, 0, 0))
#define TreeView_GetTextColor(hwnd) ((COLORREF)SendMessageW((hwnd), TVM_GETTEXTCOLOR, 0, 0))
#define TreeView_GetItemState(hwnd, hti, mask) \
  ((UINT)SendMessageW((hwnd), TVM_GETITEMSTATE, (WPARAM)(hti), (LPARAM)(mask)))
// Undoes INDEXTOSTATEIMAGEMASK and subtracts one, because image 1 is the empty box and image 2 the
// ticked one: 0x2000 gives 1 and 0x1000 gives 0. An item without a state image gives 0 - 1, which
// is 0xFFFFFFFF in a UINT, so compare with 1 instead of testing for non-zero.
#define TreeView_GetCheckState(hwnd, hti) \
  ((((UINT)SendMessageW((hwnd), TVM_GETITEMSTATE, (WPARAM)(hti), TVIS_STATEIMAGEMASK)) >> 12) - 1)

// Index -1 means "append" to ImageList_ReplaceIcon but "all images" to ImageList_Remove. The add
// functions also return -1 on failure, so check their result before using it as an index.
#define ImageList_AddIcon(himl, hicon) ImageList_ReplaceIcon(himl, -1, hicon)
#define ImageList_RemoveAll(himl) ImageList_Remove(himl, -1)
#define ImageList_LoadBitmap(hi, lpbmp, cx, cGrow, crMask) \
  ImageList_LoadImage(hi, lpbmp, cx, cGrow, crMask, IMAGE_BITMAP, 0)

// Tool bar buttons and bitmaps, and the command bar.
typedef struct _TBBUTTON {
  int iBitmap;
  int idCommand;
  BYTE fsState;
  BYTE fsStyle;
  // Fills the record up to offset 12, where dwData starts on a 32-bit target; the size is then 20
  // bytes.
  BYTE bReserved[2];
  DWORD_PTR dwData;
  // Pointer-sized because it can hold either a string index or the address of a string.
  INT_PTR iString;
} TBBUTTON, *PTBBUTTON, *LPTBBUTTON;
typedef const TBBUTTON* LPCTBBUTTON;

typedef struct tagTBADDBITMAP {
  HINSTANCE hInst;
  // Wide enough for a bitmap handle, which it holds when hInst is NULL; otherwise it is a resource
  // number.
  UINT_PTR nID;
} TBADDBITMAP, *LPTBADDBITMAP;

#define CommandBar_AddButtons(hwnd, cbButtons, lpButtons) \
  ((BOOL)SendMessageW((hwnd), TB_ADDBUTTONSW, (WPARAM)(cbButtons), (LPARAM)(LPCTBBUTTON)(lpButtons)))
#define CommandBar_InsertButton(hwnd, iButton, lpButton) \
  ((BOOL)SendMessageW((hwnd), TB_INSERTBUTTONW, (WPARAM)(iButton), (LPARAM)(LPCTBBUTTON)(lpButton)))
// Gives what ShowWindow returns, which is whether the bar was visible before, not whether the call
// succeeded.
#define CommandBar_Show(hwnd, fShow) ShowWindow((hwnd), (fShow) ? SW_SHOWNORMAL : SW_HIDE)
#define CommandBar_Destroy(hwnd) DestroyWindow(hwnd)

CE_BEGIN_DECLS
// A command bar along the top of the parent's client area; its buttons, menu and adornments
// send the parent WM_COMMAND (the close adornment WM_CLOSE).
HWND WINAPI CommandBar_Create(HINSTANCE hInst, HWND hwndParent, int idCmdBar);
// Returns the index of the first image added, the base to which a button's position in the strip
// is added for iBitmap.
int WINAPI CommandBar_AddBitmap(HWND hwndCB, HINSTANCE hInst, int idBitmap, int iNumImages, int iImageWidth,
                                int iImageHeight);
// The titles of a menu's top-level items as bar items from position iButton: a tap opens the
// item's popup below it (TrackPopupMenuEx), whose choice reaches the parent as WM_COMMAND.
// InsertMenubarEx takes a menu resource's name, or with a null instance a menu handle.
BOOL WINAPI CommandBar_InsertMenubar(HWND hwndCB, HINSTANCE hInst, WORD idMenu, WORD iButton);
BOOL WINAPI CommandBar_InsertMenubarEx(HWND hwndCB, HINSTANCE hInst, LPTSTR pszMenu, WORD iButton);
HMENU WINAPI CommandBar_GetMenu(HWND hwndCB, WORD iButton);
// Needed after a program changes the top-level items of the menu it got from CommandBar_GetMenu,
// as the bar does not redraw them by itself.
BOOL WINAPI CommandBar_DrawMenuBar(HWND hwndCB, WORD iButton);
// Call it after the buttons and the menu have been added. dwReserved must be zero.
BOOL WINAPI CommandBar_AddAdornments(HWND hwndCB, DWORD dwFlags, DWORD dwReserved);
// The bar lies inside the parent's client area, so the parent has to keep its own content below
// this height: with a bar of 24 in a client area 320 high, 296 remain, starting at y = 24.
int WINAPI CommandBar_Height(HWND hwndCB);
BOOL WINAPI CommandBar_IsVisible(HWND hwndCB);
CE_END_DECLS

CE_BEGIN_DECLS
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int cGrow);
BOOL WINAPI ImageList_Destroy(HIMAGELIST himl);
// The number of images follows from the bitmap's width: one 48 wide adds three to a list of
// 16-wide images. Returns the index of the first, or -1. The list copies the pixels, so the caller
// still owns both bitmaps and deletes them.
int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask);
int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask);
BOOL WINAPI ImageList_Replace(HIMAGELIST himl, int i, HBITMAP hbmImage, HBITMAP hbmMask);
int WINAPI ImageList_ReplaceIcon(HIMAGELIST himl, int i, HICON hicon);
// The images after the removed one move down by one, so indexes kept elsewhere must be adjusted;
// remove several from the highest down.
BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i);
int WINAPI ImageList_GetImageCount(HIMAGELIST himl);
BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy);
// Also removes every image from the list, so set the size before adding any.
BOOL WINAPI ImageList_SetIconSize(HIMAGELIST himl, int cx, int cy);
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk);
COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl);
BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle);
BOOL WINAPI ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy, COLORREF rgbBk,
                             COLORREF rgbFg, UINT fStyle);
// cx is the width of one image and the height is the bitmap's own, so an 80 by 16 bitmap with cx
// 16 gives five images. The caller destroys the list.
HIMAGELIST WINAPI ImageList_LoadImageW(HINSTANCE hi, LPCWSTR lpbmp, int cx, int cGrow, COLORREF crMask, UINT uType,
                                       UINT uFlags);
// ImageList_LoadBitmap uses this name further up, which works because a macro's body is expanded
// only where the macro is used.
#define ImageList_LoadImage ImageList_LoadImageW
CE_END_DECLS

CE_BEGIN_DECLS
void WINAPI InitCommonControls(void);
// Has to succeed before a window of the requested classes is created, since CreateWindow fails for
// a class that is not registered.
BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);
CE_END_DECLS

#endif  // RC_INVOKED
