#include "display/vertex/KvVBOObject.h"

#include <cstdlib>

KvVBOObject::KvVBOObject() = default;

KvVBOObject::~KvVBOObject()
{
    // Delete the chain one by one, so that a long chain does not nest destructor calls.
    KvVBOObject* next = m_pNext;
    m_pNext = nullptr;
    while (next != nullptr) {
        KvVBOObject* after = next->m_pNext;
        next->m_pNext = nullptr;
        delete next;
        next = after;
    }
}

void KvVBOObject::reCalcStokeLineSize(double)
{
}

void KvVBOObject::doReCalcStokeLineSize(double factor)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        object->reCalcStokeLineSize(factor);
}

void KvVBOObject::SetIndex(unsigned short*& indices, int)
{
    std::free(indices);
    indices = nullptr;
}

bool KvVBOObject::BeginSetVal(unsigned count)
{
    if (count == 0 || count > kMaxVertices)
        return false;
    m_docVertices.assign(count, TbGePoint3d());
    return true;
}

void KvVBOObject::SetDocVal(int index, double x, double y, double z)
{
    if (index >= 0 && size_t(index) < m_docVertices.size())
        m_docVertices[size_t(index)].set(x, y, z);
}

void KvVBOObject::InsertBehindHead(KvVBOObject* head, KvVBOObject* object)
{
    object->m_pNext = head->m_pNext;
    head->m_pNext = object;
}

void KvVBOObject::AddToChain(KvVBOObject*& head, KvVBOObject* object)
{
    if (head == nullptr)
        head = object;
    else
        InsertBehindHead(head, object);
}
