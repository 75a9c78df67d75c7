/*
 * Delivers window messages to C++ objects. Subclass records the window and its object in a shared
 * map and installs StaticWndProc, which looks the window up for each message and calls the
 * object's virtual WindowProc; Unsubclass reverses both steps. The map is created by a constructor
 * and freed when the instance count falls to zero. Nothing here locks the map, so the code depends
 * on running on one thread.
 */
#include "wndproc.h"

HAL_CWndMap* HAL_CWndProc::s_pWndMap = NULL;
int HAL_CWndProc::s_nInstanceCount = 0;

BOOL WndMapAdd(HAL_CWndMap* pMap, HWND hKey, HAL_CWndProc* pValue) {
  HWND* pKeys = (HWND*)realloc(pMap->keys, (pMap->count + 1) * sizeof(HWND));
  if (pKeys == NULL) {
    return FALSE;
  }
  // Stored at once, because a successful realloc may already have released the old block. The
  // count rises only when both arrays have room.
  pMap->keys = pKeys;
  HAL_CWndProc** pValues = (HAL_CWndProc**)realloc(pMap->values, (pMap->count + 1) * sizeof(HAL_CWndProc*));
  if (pValues == NULL) {
    return FALSE;  // the keys array stays one element larger; the count is unchanged
  }
  pMap->values = pValues;
  pMap->keys[pMap->count] = hKey;
  pMap->values[pMap->count] = pValue;
  pMap->count++;
  return TRUE;
}

// Returns the index of the oldest entry for the window, or -1 if there is none.
int WndMapFind(const HAL_CWndMap* pMap, HWND hKey) {
  for (int i = 0; i < pMap->count; i++) {
    if (pMap->keys[i] == hKey) {
      return i;
    }
  }
  return -1;
}

HAL_CWndProc* WndMapValueAt(const HAL_CWndMap* pMap, int nIndex) {
  if (nIndex < 0 || nIndex >= pMap->count) {
    // The exception cannot be continued. StaticWndProc passes an index that WndMapFind has just
    // returned, so it stays within range.
    RaiseException(EXCEPTION_ARRAY_BOUNDS_EXCEEDED, EXCEPTION_NONCONTINUABLE, 0, NULL);
    return NULL;
  }
  return pMap->values[nIndex];
}

BOOL WndMapRemoveAt(HAL_CWndMap* pMap, int nIndex) {
  if (nIndex < 0 || nIndex >= pMap->count) {
    return FALSE;
  }
  int nLast = pMap->count - 1;
  // Closes the gap and keeps the order; memmove is needed because the ranges overlap. Removing
  // index 1 of 4 moves the two entries at 2 and 3 down to 1 and 2.
  if (nIndex != nLast) {
    memmove(&pMap->keys[nIndex], &pMap->keys[nIndex + 1], (nLast - nIndex) * sizeof(HWND));
    memmove(&pMap->values[nIndex], &pMap->values[nIndex + 1], (nLast - nIndex) * sizeof(HAL_CWndProc*));
  }
  // Shrinking to nothing releases the block; a failed shrink keeps the larger one.
  HWND* pKeys = (HWND*)realloc(pMap->keys, nLast * sizeof(HWND));
  if (pKeys != NULL || pMap->count == 1) {
    // A realloc to size zero may return NULL or a block that still has to be freed. In both cases
    // the pointer ends as NULL, from which WndMapAdd can grow again.
    if (pMap->count == 1 && pKeys != NULL) {
      free(pKeys);
      pKeys = NULL;
    }
    pMap->keys = pKeys;
  }
  HAL_CWndProc** pValues = (HAL_CWndProc**)realloc(pMap->values, nLast * sizeof(HAL_CWndProc*));
  if (pValues != NULL || pMap->count == 1) {
    if (pMap->count == 1 && pValues != NULL) {
      free(pValues);
      pValues = NULL;
    }
    pMap->values = pValues;
  }
  // Lowered last, since the tests above rely on the old count.
  pMap->count--;
  return TRUE;
}

void WndMapRemoveAll(HAL_CWndMap* pMap) {
  if (pMap->keys != NULL) {
    free(pMap->keys);
    pMap->keys = NULL;
  }
  if (pMap->values != NULL) {
    free(pMap->values);
    pMap->values = NULL;
  }
  pMap->count = 0;
}

HAL_CWndProc::HAL_CWndProc() : m_hWnd(NULL), m_pfnOldProc(NULL) {
  if (s_pWndMap == NULL) {
    s_pWndMap = (HAL_CWndMap*)calloc(1, sizeof(HAL_CWndMap));  // may stay NULL; the next object retries
  }
  s_nInstanceCount++;
}

HAL_CWndProc::~HAL_CWndProc() {
  // Detaches a window that is still attached, so that no later message reaches the destroyed
  // object.
  HAL_CWndProc::Unsubclass();
  s_nInstanceCount--;
  if (s_nInstanceCount == 0) {
    if (s_pWndMap != NULL) {
      WndMapRemoveAll(s_pWndMap);
      free(s_pWndMap);
    }
    s_pWndMap = NULL;
  }
}

// Returns the previous window procedure, or 0 if the call fails. m_pfnOldProc also serves as the
// mark that the object is attached.
LONG_PTR HAL_CWndProc::Subclass(HWND hWnd) {
  if (m_pfnOldProc != NULL) {
    Unsubclass();
  }
  m_hWnd = hWnd;
  // The handle and the map entry are set before the procedure is replaced, so the first message
  // routed here can already find its object.
  if (s_pWndMap != NULL) {
    WndMapAdd(s_pWndMap, hWnd, this);
  }
  LONG_PTR lOld = SetWindowLongW(hWnd, GWL_WNDPROC, (LONG_PTR)StaticWndProc);
  m_pfnOldProc = (WNDPROC)lOld;
  return lOld;
}

void HAL_CWndProc::Unsubclass() {
  if (m_pfnOldProc == NULL) {
    return;
  }
  SetWindowLongW(m_hWnd, GWL_WNDPROC, (LONG_PTR)m_pfnOldProc);
  m_pfnOldProc = NULL;
  if (s_pWndMap != NULL) {
    int nIndex = WndMapFind(s_pWndMap, m_hWnd);
    if (nIndex >= 0) {
      WndMapRemoveAt(s_pWndMap, nIndex);
    }
  }
  // Cleared last, because the map lookup above needs the handle.
  m_hWnd = NULL;
}

HWND HAL_CWndProc::GetHwnd() {
  return m_hWnd;
}

LRESULT HAL_CWndProc::WindowProc(UINT uMsg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

// Messages of attached windows go to the object; the saved procedure is only put back by
// Unsubclass, never called.
LRESULT CALLBACK HAL_CWndProc::StaticWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  if (s_pWndMap != NULL) {
    int nIndex = WndMapFind(s_pWndMap, hWnd);
    if (nIndex >= 0) {
      HAL_CWndProc* pObject = WndMapValueAt(s_pWndMap, nIndex);
      if (pObject != NULL) {
        return pObject->WindowProc(uMsg, wParam, lParam);
      }
    }
  }
  return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}
