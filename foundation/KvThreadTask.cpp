#include "foundation/KvThreadTask.h"

void KvThreadTask::release()
{
    if (--m_refCount == 0)
        delete this;
}

void KvThreadTask::Init(KvThreadDirector* director)
{
    m_director = director;
    m_finished = false;
    onBeginRun();
}
