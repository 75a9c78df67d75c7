// The HTML viewer control (library htmlview): a window of class DISPLAYCLASS that lays out and
// draws an HTML document given to it piece by piece, scrolls it, and tells its parent when a
// link is tapped and which images it needs.
#pragma once

#include "windef.h"
#include "winuser.h"

#define DISPLAYCLASS L"DISPLAYCLASS"
#define WC_HTML DISPLAYCLASS

// Messages to the control.
// DTM_ADDTEXT / DTM_ADDTEXTW: wParam TRUE for plain text, FALSE for HTML; lParam the text (8-bit
// UTF-8, or 16-bit). Each call appends to the source.
#define DTM_ADDTEXT (WM_USER + 101)
#define DTM_ADDTEXTW (WM_USER + 102)
// lParam an INLINEIMAGEINFO: the bitmap for the image asked for with that cookie.
#define DTM_SETIMAGE (WM_USER + 103)
// Drops the document and every image.
#define DTM_CLEAR (WM_USER + 104)
// The source is complete: the control lays it out and draws it.
#define DTM_ENDOFSOURCE (WM_USER + 105)
// lParam the name of an anchor (<a name> or an id) to scroll to; TRUE when it was found.
#define DTM_ANCHOR (WM_USER + 106)
#define DTM_ANCHORW (WM_USER + 107)
// lParam the cookie of an image that cannot be had: the control keeps showing its placeholder.
#define DTM_IMAGEFAIL (WM_USER + 109)

// Notifications to the parent (WM_NOTIFY with an NM_HTMLVIEW).
#define NM_HOTSPOT (WM_USER + 101)       // a link was tapped: szTarget its href
#define NM_INLINE_IMAGE (WM_USER + 102)  // an image is needed: szTarget its src, dwCookie its cookie
#define NM_TITLE (WM_USER + 104)         // the document's title: szTarget

#ifndef RC_INVOKED
typedef struct tagNM_HTMLVIEW {
  NMHDR hdr;
  LPCSTR szTarget;  // UTF-8
  LPCSTR szData;
  DWORD dwCookie;
  LPCSTR szExInfo;
} NM_HTMLVIEW;

typedef struct _INLINEIMAGEINFO {
  DWORD dwCookie;
  int iOrigHeight;
  int iOrigWidth;
  HBITMAP hbm;
  BOOL bOwnBitmap;  // TRUE: the control deletes the bitmap when it is done with it
} INLINEIMAGEINFO, *LPINLINEIMAGEINFO;

CE_BEGIN_DECLS
// Registers DISPLAYCLASS for the process; hinst is the caller's instance.
BOOL WINAPI InitHTMLControl(HINSTANCE hinst);
CE_END_DECLS
#endif  // RC_INVOKED
