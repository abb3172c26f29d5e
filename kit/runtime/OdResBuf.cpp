#include "kit/runtime/OdResBuf.h"

#include "kit/runtime/OdRxClass.h"
#include "kit/runtime/OdRxObjectImpl.h"

KV_RX_CONS_DEFINE_MEMBERS(OdResBuf, OdRxObject)

OdResBuf::OdResBuf(OdResBuf&& other) noexcept
    : OdRxObject(other)
    , m_restype(other.m_restype)
    , m_value(std::exchange(other.m_value, std::monostate()))
{
}

OdResBuf::~OdResBuf()
{
    // Unlink the successors one by one while this chain holds their only reference, so that a long
    // chain is not freed by one nested destructor call per node.
    OdResBufPtr next = std::move(m_next);
    while (!next.isNull() && next->numRefs() == 1) {
        OdResBufPtr after = std::move(next->m_next);
        next = std::move(after);
    }
}

OdResBufPtr OdResBuf::newRb(int restype)
{
    OdResBufPtr node = createObject();
    node->m_restype = restype;
    return node;
}

OdResBufPtr OdResBuf::setNext(OdResBuf* next)
{
    m_next = next;
    return m_next;
}

OdResBufPtr OdResBuf::last() const
{
    OdResBufPtr node(this);
    while (!node->m_next.isNull())
        node = node->m_next;
    return node;
}

OdResBufPtr OdResBuf::insert(OdResBuf* node)
{
    if (node == nullptr)
        return OdResBufPtr();
    OdResBufPtr inserted(node);
    OdResBufPtr tail = inserted->last();
    tail->m_next = std::move(m_next);
    m_next = inserted;
    return inserted;
}

OdString OdResBuf::getString() const
{
    if (const auto* text = std::get_if<OdString>(&m_value))
        return *text;
    if (const auto* handle = std::get_if<OdDbHandle>(&m_value))
        return handle->ascii();
    return OdString();
}

OdInt64 OdResBuf::getInt64() const
{
    const auto* value = std::get_if<OdInt64>(&m_value);
    return value != nullptr ? *value : 0;
}

double OdResBuf::getDouble() const
{
    const auto* value = std::get_if<double>(&m_value);
    return value != nullptr ? *value : 0.0;
}

OdGePoint3d OdResBuf::getPoint3d() const
{
    const auto* value = std::get_if<OdGePoint3d>(&m_value);
    return value != nullptr ? *value : OdGePoint3d();
}

const OdBinaryData& OdResBuf::getBinaryChunk() const
{
    static const OdBinaryData empty;
    const auto* value = std::get_if<OdBinaryData>(&m_value);
    return value != nullptr ? *value : empty;
}

OdDbHandle OdResBuf::getHandle() const
{
    if (const auto* handle = std::get_if<OdDbHandle>(&m_value))
        return *handle;
    if (const auto* text = std::get_if<OdString>(&m_value))
        return OdDbHandle(*text);
    return OdDbHandle();
}

OdCmColor OdResBuf::getColor() const
{
    const auto* value = std::get_if<OdCmColor>(&m_value);
    return value != nullptr ? *value : OdCmColor();
}

void OdResBuf::copyFrom(const OdRxObject* source)
{
    OdRxObject::copyFrom(source);
    const auto* other = static_cast<const OdResBuf*>(source);
    m_restype = other->m_restype;
    m_value = other->m_value;
}
