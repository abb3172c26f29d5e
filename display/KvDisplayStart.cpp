// Installs the display's side of the drawing database when the program starts. This file is
// compiled into every program that links the display library (an interface source of kv_display),
// so that the display is there whatever of it the program names.
#include "display/KvDisplayServices.h"

namespace {

const bool s_installed = (KvDisplayServices::Install(), true);

} // namespace
