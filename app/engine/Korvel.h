#pragma once

#include <string>

class IKorvel;
class KvDocBase;
class KvOcxObject;

namespace Kv {
struct stuCreateKorvelParam;

// The active document (Kv::ActiveDoc).
KvDocBase* ActiveOcxDoc();
} // namespace Kv

// The engine API a host drives the engine through. An engine object passed as null means the
// current one (the owner of the active document).
namespace Korvel {

// Starts the engine once (view-state provider, engine data, kernel, drawing runtime, the bridge to
// the kit) and makes host the engine's host, which the engine owns from then on; always 1.
int InitKorvel(IKorvel* host);
// Stops the engine: deletes every engine object in creation order and the host, then the engine
// data, and stops the kit, the kernel and the drawing runtime; always 1 (nothing without a start).
int UnInitKorvel();
// A new engine object with a view of width x height pixels, which becomes the current one; null
// before the start. The other arguments go to the view creation unchanged.
KvOcxObject* CreateKorvel(
    int width, int height, std::string& text, void* window, bool flag, int x, int y, Kv::stuCreateKorvelParam* param);
// Deletes an engine object; when it was the current one the first other object in creation order
// becomes current. 0 for null, else 1.
int FreeKorvel(KvOcxObject* object);
KvOcxObject* GetCurOcxHandle();
// Makes the object's document the active one; 0 for null, else 1.
int SetCurOcxHandle(KvOcxObject* object);
// Sets the 3D enable flag, which the next choice of view-state provider reads.
void Enable3D(bool enable);
// Empties the drawing of the object (null: the current one), registers the 2D view-state provider
// and regenerates; false without an engine object.
bool NewFile(KvOcxObject* object);

} // namespace Korvel
