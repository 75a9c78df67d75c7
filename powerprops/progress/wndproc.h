// Attaches an object to an existing window by replacing its window procedure; one process-wide
// map from window to object lets StaticWndProc route every message to the object's WindowProc.
#pragma once

#include <windows.h>

class HAL_CWndProc;

// Parallel arrays grown and shrunk one element at a time with realloc; entries keep the order in
// which they were added, and a key may appear more than once.
struct HAL_CWndMap {
  HWND* keys;
  HAL_CWndProc** values;
  int count;
};

class HAL_CWndProc {
 public:
  HAL_CWndProc();
  virtual ~HAL_CWndProc();

  virtual LONG_PTR Subclass(HWND hWnd);
  virtual void Unsubclass();
  virtual HWND GetHwnd();
  virtual LRESULT WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam);

  static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  static HAL_CWndMap* s_pWndMap;
  static int s_nInstanceCount;

 protected:
  HWND m_hWnd;
  WNDPROC m_pfnOldProc;
};

// The map operations.
BOOL WndMapAdd(HAL_CWndMap* pMap, HWND hKey, HAL_CWndProc* pValue);
int WndMapFind(const HAL_CWndMap* pMap, HWND hKey);
HAL_CWndProc* WndMapValueAt(const HAL_CWndMap* pMap, int nIndex);
BOOL WndMapRemoveAt(HAL_CWndMap* pMap, int nIndex);
void WndMapRemoveAll(HAL_CWndMap* pMap);
