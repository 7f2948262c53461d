// The records behind window handles, shared by the window and message parts of this layer.
#pragma once

#include <string>
#include <vector>

#include "platform/win/WinApi.h"

struct HWND__ {
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string caption;
  RECT rect;  // outer rectangle on the screen (top-level) or client rectangle in the parent
  HWND parent = nullptr;
  bool visible = false;
  LONG_PTR userData = 0;
  int hostWindow = 0;  // top-level windows only
  WindowPixels pixels;  // top-level windows only
  bool dirty = false;       // pixels changed since the host last showed them
  bool needsPaint = false;  // a WM_PAINT is due
  bool fullScreen = false;
  int fullWidth = 0;
  int fullHeight = 0;
};

namespace win {

HWND__* Lookup(HWND hwnd);
HWND FindByHostWindow(int hostWindow);
std::vector<HWND> TopLevelWindows();
int ClientWidth(const HWND__& w);
int ClientHeight(const HWND__& w);
// The user moved the window: its client area now starts at (clientX, clientY).
void UpdateFromHostMove(HWND hwnd, int clientX, int clientY);
// Drops queued messages of a window that is being destroyed.
void ForgetMessagesFor(HWND hwnd);

}  // namespace win
