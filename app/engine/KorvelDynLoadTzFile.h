#pragma once

#include "app/engine/KorvelAsyncOperateNew.h"
#include "database/core/TbDbObjectId.h"

#include <string>
#include <vector>

class KvOcxObject;
class TbDbDatabase;

// Loading the tz drawing of an engine object's drawing as a task of the asynchronous-operation
// scheduler. The scheduler is inert (see KorvelAsyncOperateNew): Do only prepares the task and hands
// it over. The body and the completion are callables of their own so that a host scheduler, and
// tests, can run them.
class KorvelDynLoadTzFile {
public:
    // Fetches the tz drawing name through the fetch-file manager; once it is there, the drawing's
    // tz reference is rebuilt.
    static void Do(KvOcxObject* object, const std::string& name, long requestValue);
    // The first entity of the current space, in the block's order, that is exactly a block
    // reference of an external-reference block with the tz drawing's path; null when there is none.
    static TbDbObjectId findTzReference(TbDbDatabase* db);

    // The body: fetches the file and reports 0 when it was fetched, 1 when not.
    struct Body {
        std::string name;
        long requestValue = 0;
        void operator()(KorvelAsyncOperateNewTask* task) const;
    };
    // The completion: when the fetch succeeded, declares a write on the tz reference of the object's
    // current space, so that its graphics are rebuilt when it closes, and updates the display.
    struct Completion {
        KvOcxObject* object = nullptr;
        void operator()(std::vector<int>& results, void* userData) const;
    };
};
