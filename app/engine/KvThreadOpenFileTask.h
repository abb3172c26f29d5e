#pragma once

#include "app/engine/sutOpenFileParam.h"
#include "foundation/KvStringA.h"
#include "foundation/KvThreadTask.h"

class KvOcxObject;

// Loads a drawing file into an engine object in place of its drawing. The task consumes its file:
// the file is removed after the read, whether the read succeeded or not, so it must be a copy made
// for the task. The engine itself never makes one; a host starts it and hands it to the engine
// object (KvOcxObject::setOpenFileTask).
//
// Result codes: -1 until it ran, 0 read, 270 the read failed ("kv:open file failed" on the debug
// report), 271 the task was asked to stop.
class KvThreadOpenFileTask : public KvThreadTask {
public:
    // A null path is taken as empty, which no read accepts.
    KvThreadOpenFileTask(const char* path, KvOcxObject* object, long callId, sutOpenFileParam open);

    // Drops the view's background caches and empties the drawing with its reactors silent, then
    // re-initialises the database with them told.
    void onBeginRun() override;
    // Reads the file without clearing and removes it. A drawing with custom entities regenerates in
    // onEndRun, any other at once.
    void onRun() override;
    int getType() override { return 1; }
    // The deferred regeneration, the view's redraw, and code 271 when the task was asked to stop.
    void onEndRun() override;

    int resultCode() const { return m_nResult; }
    long callId() const { return m_callId; }
    const KvStringA& path() const { return m_path; }

protected:
    ~KvThreadOpenFileTask() override;

private:
    KvStringA m_path;
    KvOcxObject* m_pObject;
    int m_nResult = -1;
    long m_callId;
    sutOpenFileParam m_open;
    bool m_bRegenAtEnd = false;
};
