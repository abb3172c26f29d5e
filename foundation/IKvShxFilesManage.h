#pragma once

// What the kernel needs of the SHX font registry of the text library: creation through the kernel
// services, one start-up call that loads the default text and big fonts, and deletion through this
// interface when the kernel stops. The registry class of the text library derives from it.
class IKvShxFilesManage {
public:
    virtual ~IKvShxFilesManage() = default;
    // Loads the default fonts, reporting each load to __KvInitLoadResultCall_Imp__; answers 1.
    virtual int Init() = 0;
};
