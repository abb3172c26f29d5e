#pragma once

class KvOcxObject;
class KvThreadTask;

// The insert-block operations of one engine object. The engine is headless and starts no background
// insertion: insertBlock answers 0 and does nothing.
class KorvelAsyncOperate {
public:
    explicit KorvelAsyncOperate(KvOcxObject* owner);
    // Drops the reference of the task it holds.
    virtual ~KorvelAsyncOperate();
    KorvelAsyncOperate(const KorvelAsyncOperate&) = delete;
    KorvelAsyncOperate& operator=(const KorvelAsyncOperate&) = delete;

    // Would insert the drawing file as the block blockName in the background; answers 0 and leaves
    // the drawing unchanged.
    int insertBlock(const char* file, const char* blockName, bool, long, const char*, long, bool);

    KvOcxObject* owner() const { return m_pOwner; }

private:
    KvThreadTask* m_pTask = nullptr;
    KvOcxObject* m_pOwner = nullptr;
};
