#include "app/engine/KvOcxObjectObjectAlloc.h"

#include "app/engine/KvOcxObject.h"

#include <algorithm>

KvOcxObjectObjectAlloc::~KvOcxObjectObjectAlloc()
{
    FreeAllObject();
}

KvOcxObject* KvOcxObjectObjectAlloc::AllocObject()
{
    auto* object = new KvOcxObject();
    m_objects.push_back(object);
    ++m_count;
    return object;
}

bool KvOcxObjectObjectAlloc::FreeObject(KvOcxObject* object)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return false;
    delete *found;
    m_objects.erase(found);
    --m_count;
    return true;
}

void KvOcxObjectObjectAlloc::FreeAllObject()
{
    // Each object is deleted while the list still names it: a host told of the free may look at
    // the others.
    for (KvOcxObject* object : m_objects)
        delete object;
    m_objects.clear();
    m_count = 0;
}
