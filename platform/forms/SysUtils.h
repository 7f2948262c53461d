// The framework's base object, its exception classes and the small value types every form and
// control uses.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/win/WinTypes.h"

// Roots the framework in one non-copyable class with a virtual destructor, so deleting through a
// base pointer runs the derived destructor. Each event type is a std::function that passes its
// sender as that base, so a handler must cast to reach the real class. The close and idle events
// also pass a reference, through which the handler's answer travels back to whoever raised them.
class TObject {
 public:
  TObject() = default;
  virtual ~TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
};

// Exceptions carry their message text; the application's error box shows it.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};
// Base of the four file and stream errors below, so one handler for it catches them all; a handler
// for a derived class must stand before it to be reached.
class EStreamError : public Exception {
  using Exception::Exception;
};
class EFCreateError : public EStreamError {
  using EStreamError::EStreamError;
};
class EFOpenError : public EStreamError {
  using EStreamError::EStreamError;
};
class EReadError : public EStreamError {
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
  using EStreamError::EStreamError;
};
class EInOutError : public Exception {
  using Exception::Exception;
};
class EInvalidGraphic : public Exception {
  using Exception::Exception;
};
class EResNotFound : public Exception {
  using Exception::Exception;
};
class EInvalidOperation : public Exception {
  using Exception::Exception;
};

using TRect = RECT;
using TPoint = POINT;
using TSize = SIZE;

// Takes edges, not a size: Rect(10, 20, 110, 70) is 100 wide and 50 high.
inline TRect Rect(LONG left, LONG top, LONG right, LONG bottom) { return {left, top, right, bottom}; }

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
constexpr TMouseButton mbLeft = TMouseButton::mbLeft;
constexpr TMouseButton mbRight = TMouseButton::mbRight;
constexpr TMouseButton mbMiddle = TMouseButton::mbMiddle;

// Shift state: a set of flags.
using TShiftState = uint8_t;
// One bit per flag, so states combine with | and are tested with &: ssShift | ssCtrl is 0x05. The
// seven flags fill 0x7F, which leaves one free bit in the type.
constexpr TShiftState ssShift = 0x01;
constexpr TShiftState ssAlt = 0x02;
constexpr TShiftState ssCtrl = 0x04;
constexpr TShiftState ssLeft = 0x08;
constexpr TShiftState ssRight = 0x10;
constexpr TShiftState ssMiddle = 0x20;
constexpr TShiftState ssDouble = 0x40;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
constexpr TCloseAction caNone = TCloseAction::caNone;
constexpr TCloseAction caHide = TCloseAction::caHide;
constexpr TCloseAction caFree = TCloseAction::caFree;
constexpr TCloseAction caMinimize = TCloseAction::caMinimize;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;

// Format("%s : %f FPS", ...)-style formatting of the framework: "%f" writes two decimals.
std::string FormatFloat2(double value);
