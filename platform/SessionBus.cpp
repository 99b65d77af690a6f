#include "platform/SessionBus.h"

#include <QDBusConnection>

namespace platform {

void JoinSessionBusFirst() {
    // Whether it connects or not, the answer stays with Qt's shared connection; nothing here
    // needs it.
    (void)QDBusConnection::sessionBus();
}

}  // namespace platform
