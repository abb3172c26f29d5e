#pragma once

#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"
#include "foundation/KvThreadTask.h"

#include <cstdint>

class KvOcxObject;

// The insert-block operations of one engine object: a drawing file (DWG, DXF or web drawing) read
// into a temporary database and inserted into the object's drawing as a block definition. The
// engine is headless and starts no background insertion: insertBlock answers 0 and does nothing;
// doInsertBlock performs an insertion on the calling thread.
class KorvelAsyncOperate {
public:
    // One block insertion.
    struct stuInsertBlockFileData {
        KvStringA file;
        KvStringA blockName;
        // Carried with the request, not read by the insertion.
        void* data = nullptr;
        bool flag = false;
        KvStringA text;
        // 0 block inserted (resultId is its block record); 1 the file was not read; 2 the insertion
        // into the drawing failed; 3 nothing was inserted and no error was reported; 4 the file is
        // neither a web drawing nor DWG nor DXF; -1 while unset.
        int64_t result = -1;
        // Whose engine object receives the block.
        KorvelAsyncOperate* owner = nullptr;
        TbDbObjectId resultId;
        // Handed to the database's insert as its last argument (redefine a block of that name).
        bool insertFlag = false;
    };

    explicit KorvelAsyncOperate(KvOcxObject* owner);
    // Drops the reference of the task it holds.
    virtual ~KorvelAsyncOperate();
    KorvelAsyncOperate(const KorvelAsyncOperate&) = delete;
    KorvelAsyncOperate& operator=(const KorvelAsyncOperate&) = delete;

    // Would insert the drawing file as the block blockName in the background; answers 0 and leaves
    // the drawing unchanged.
    int insertBlock(const char* file, const char* blockName, bool, long, const char*, long, bool);
    // Performs the insertion of the request into the drawing of its owner (this one when it names
    // none) and stores its result code and id in the request. The database's modified flag is left
    // alone; tables, records and the temporary database are closed or deleted on every path.
    void doInsertBlock(stuInsertBlockFileData* data);
    // After an insertion: marks the owner's drawing modified when the block was inserted.
    void doInsertBlockEnd(stuInsertBlockFileData* data);

    KvOcxObject* owner() const { return m_pOwner; }

private:
    KvThreadTask* m_pTask = nullptr;
    KvOcxObject* m_pOwner = nullptr;
};

// An insertion as a task of the thread director, which runs it at once on the calling thread. It
// works on a copy of the request.
class KvThreadInsertBlockTask : public KvThreadTask {
public:
    KvThreadInsertBlockTask(KorvelAsyncOperate::stuInsertBlockFileData* data, KorvelAsyncOperate* operate);

    // The insertion on the task's copy of the request.
    void onRun() override;
    // 3.
    int getType() override { return 3; }
    void onBeginRun() override { }
    // Marks the drawing modified when the block was inserted.
    void onEndRun() override;

    const KorvelAsyncOperate::stuInsertBlockFileData& data() const { return m_data; }

protected:
    ~KvThreadInsertBlockTask() override = default;

private:
    KvStringA m_text;
    KorvelAsyncOperate* m_pOperate = nullptr;
    KorvelAsyncOperate::stuInsertBlockFileData m_data;
};
