// A person is at every host but the headless one (the browser autopilot's canvas host is one).
#include "platform/win/Player.h"

#include "platform/host/HeadlessHost.h"
#include "platform/host/Host.h"

namespace win {

bool HostHasPlayer() {
  return dynamic_cast<host::HeadlessHost*>(&host::CurrentHost()) == nullptr;
}

}  // namespace win
