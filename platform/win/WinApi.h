// The window system: windows with styles and rectangles, the message queue fed by the host,
// mouse capture, the millisecond tick, the desktop's geometry and message boxes.
//
// Geometry of our own frame: a top-level window's outer rectangle is its client area plus
// 4 pixels on the left, right and bottom and 24 at the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

// Frame metrics of a top-level window.
constexpr int kFrameLeft = 4;
constexpr int kFrameRight = 4;
constexpr int kFrameTop = 24;
constexpr int kFrameBottom = 4;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;
constexpr int GWLP_USERDATA = -21;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

constexpr UINT SPI_GETWORKAREA = 0x0030;
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// Messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Message boxes.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

struct MSG {
  HWND hwnd = nullptr;
  UINT message = WM_NULL;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// Milliseconds since start in the steps of the system timer (1000/64 ms): 0, 15, 31, 46, ...
DWORD GetTickCount();
// The timer's step in microseconds.
constexpr uint64_t kTickMicros = 15625;

HINSTANCE GetModuleHandle(const char* moduleName);

// Windows. x, y, width, height are the outer rectangle for top-level windows and the client
// position inside the parent for child windows. Only top-level windows get a host window.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, void* menu,
                    HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
HWND GetParent(HWND hwnd);
BOOL SystemParametersInfo(UINT action, UINT param, void* out, UINT winIni);
int GetSystemMetrics(int index);

// Mouse capture: the window that receives the mouse while a button is held.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Painting: marks the window for WM_PAINT; the picture of every top-level window is handed to
// the host after painting and whenever pixels change (see MarkWindowDirty).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// The message queue. Host events become messages for the window they belong to; WM_PAINT is
// generated for invalidated windows when nothing else is queued.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMessage);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Waits until a message can be had or the tick count moves past the given value.
void WaitMessageOrTick(DWORD lastTick);
// Waits until a message can be had.
BOOL WaitMessage();
// A signal (SIGTERM, SIGINT, SIGHUP) or the loss of the display closes every top-level window
// as its close box would and then posts WM_QUIT, so the program ends the usual way.
// ExitStatusAfterSession gives the status of a program that would return `status`: it ends the
// process by the signal that asked for the end (and does not return then), gives 1 instead of 0
// after the display was lost, and `status` otherwise.
int ExitStatusAfterSession(int status);

int MessageBox(HWND hwnd, const char* text, const char* caption, UINT type);

// --- Our own extensions, used by the other platform parts ---------------------------------

// The icon of a top-level window (title bar, task bar): width x height pixels 0x00RRGGBB, rows
// top to bottom; pixels of the colour `transparent` are left out. FALSE for a window without a
// host window or an empty picture.
BOOL SetWindowIcon(HWND hwnd, const uint32_t* pixels, int width, int height, uint32_t transparent);

// The client area's pixels of a top-level window: 32-bit 0x00RRGGBB, top-down, rows Pitch()
// pixels apart. They are the host's own picture of the window, so what is drawn here is what
// the host shows, with no copy on the way. The host may move them (window resized, full
// screen, host events handled): ask Data() for each use, keep no pointer across such calls.
// Child windows share their top-level window's pixels. Null for an unknown window.
struct WindowPixels {
  int width = 0;
  int height = 0;
  uint32_t* Data() const;  // the top row; null while the client area is empty
  int Pitch() const;       // pixels from one row to the next
  uint32_t* Row(int y) const { return Data() + static_cast<ptrdiff_t>(y) * Pitch(); }

  // Kept by the window system.
  int hostWindow = 0;               // the host window whose picture these are
  std::unique_ptr<uint32_t[]> own;  // the pixels of a window the host could not make
};
WindowPixels* GetWindowPixels(HWND hwnd);
// The pixels changed: have the host show them when the message loop next runs FlushWindows.
void MarkWindowDirty(HWND hwnd);
// Has the host show every changed top-level window's picture.
void FlushWindows();
// The top-level window a window belongs to (itself for a top-level window).
HWND GetTopLevelWindow(HWND hwnd);
// Full screen: the window's picture of width x height fills the host's screen.
BOOL SetWindowFullScreen(HWND hwnd, BOOL fullScreen, int width, int height);
