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

double KvVBOObject::GetDrawOrder()
{
    return 0.0;
}

bool KvVBOObject::isNeedGetForCross(double, double, double, double, const TbGeMatrix2d*)
{
    return false;
}

bool KvVBOObject::isNeeGetForPoint(double, double, double, const TbGeMatrix2d*)
{
    return false;
}

bool KvVBOObject::isNeedGetForWindow(double, double, double, double, const TbGeMatrix2d*)
{
    return false;
}

bool KvVBOObject::isNeedGetForCrossPolyline(const std::vector<TbGePoint2d>&)
{
    return false;
}

void KvVBOObject::setDirtyMemPoolData()
{
}

bool KvVBOObject::doIsNeedGetForWindow(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (!object->isNeedGetForWindow(minX, minY, maxX, maxY, matrix))
            return false;
    return true;
}

bool KvVBOObject::doIsNeedGetForCross(double minX, double minY, double maxX, double maxY, const TbGeMatrix2d* matrix)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (object->isNeedGetForCross(minX, minY, maxX, maxY, matrix))
            return true;
    return false;
}

bool KvVBOObject::doIsNeeGetForPoint(double x, double y, double tolerance, const TbGeMatrix2d* matrix)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (object->isNeeGetForPoint(x, y, tolerance, matrix))
            return true;
    return false;
}

bool KvVBOObject::doIsNeedGetForCrossPolyline(const std::vector<TbGePoint2d>& polygon)
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        if (object->isNeedGetForCrossPolyline(polygon))
            return true;
    return false;
}

void KvVBOObject::doSetDirtyMemPoolData()
{
    for (KvVBOObject* object = this; object != nullptr; object = object->m_pNext)
        object->setDirtyMemPoolData();
}
