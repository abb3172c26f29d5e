#pragma once

// 3D mode of the engine: the process-wide flags and the registered view-state provider.
namespace Kv3d {

// True while the engine works in 3D mode.
extern bool _kv_is3D;
// Static-add option of the display code: 2 in 3D mode, 1 otherwise.
extern int _kv_iStaticAddOpt;

void set3D(bool on);

// The view-state provider (a 2D or a 3D one) that the engine start registers. Providers are
// static objects and are never deleted through this interface.
class Kv3dBase {
public:
    virtual bool is3dMode() const = 0;
    // The view state of an engine object as JSON text (owned by the provider).
    virtual const char* getViewDataJsonParam(void* engineObject, bool useSavedBox) = 0;

    // Registers the provider (replacing any earlier one; not owned) and returns it.
    static Kv3dBase* init(Kv3dBase* provider);
    static Kv3dBase* s_pInstance;

protected:
    ~Kv3dBase() = default;
};

} // namespace Kv3d
