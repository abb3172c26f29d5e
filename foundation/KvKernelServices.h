#pragma once

class IKvShxFilesManage;
class IKvTrueTypeFontManager;

// The services of the layers above the foundation that the kernel start and stop drive. The
// program's start-up installs them with Kv::SetKernelServices before Kv::InitKernel; a service left
// unset is skipped (no font manager is created, nothing is released).
struct KvKernelServices {
    // New, not yet initialised font registries of the text library.
    IKvShxFilesManage* (*createShxFilesManage)() = nullptr;
    IKvTrueTypeFontManager* (*createTrueTypeFontManager)() = nullptr;
    // The text library's one-off TrueType self-test (Kv::TestKernel).
    void (*trueTypeSelfTest)() = nullptr;
    // Deletes the display side's system-event singleton when it exists.
    void (*destroySystemEventManager)() = nullptr;
};

namespace Kv {

void SetKernelServices(const KvKernelServices& services);
const KvKernelServices& GetKernelServices();

} // namespace Kv
