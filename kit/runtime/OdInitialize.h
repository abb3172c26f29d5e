#pragma once

class OdRxSystemServices;

// Starts the kit with the host's system services (the kit holds a reference to them until
// odUninitialize) and runs the start-up of the kit layers that registered one. Nested calls only
// count; the matching number of odUninitialize calls shuts the kit down: loaded modules are unloaded
// (last loaded first), the layers' shut-down runs in reverse order and the services are released.
// odInitialize throws OdError(eInvalidInput) for null services; a failing layer start-up undoes the
// layers already started and passes its exception on. odUninitialize without a start does nothing.
void odInitialize(OdRxSystemServices* systemServices);
void odUninitialize();

// For kit layers above the runtime (the drawing database, the codecs): start-up and shut-down work
// that odInitialize and odUninitialize run. Hooks added while the kit runs take effect at the next
// start. Either function may be null.
typedef void (*OdKitLayerHook)();
void odrxAddLayerHooks(OdKitLayerHook initialize, OdKitLayerHook uninitialize);
