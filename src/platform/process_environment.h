// The process's surroundings on a Linux desktop, set before the application starts: a private
// runtime folder where the session gave none, and an embedded browser that keeps its start-up
// report and its own log lines out of the terminal unless the debug mode is on.
#pragma once

#include <string>

namespace tago {

// When XDG_RUNTIME_DIR is not set (a virtual display, a service), sets it to a folder of this
// user's own: base/tago-runtime-<uid>, made with mode 0700. A folder there that is not a real
// folder of this user is not used. Returns the folder set; empty when one was set already or
// none could be made.
std::string EnsureRuntimeFolder(const std::string& base);

// The embedded browser reports nothing but fatal errors, and Qt's report of its start-up
// settings and plain info messages are off, unless debug is set. QT_LOGGING_RULES still
// overrides the latter.
void QuietEmbeddedBrowser(bool debug);

}  // namespace tago
