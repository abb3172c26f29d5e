#include "kit/runtime/OdRxObject.h"

#include "kit/runtime/OdError.h"
#include "kit/runtime/OdError_NotThatKindOfClass.h"
#include "kit/runtime/OdRxClass.h"

namespace {

OdRxClass* g_rxObjectDesc = nullptr;

OdRxClass* noParent()
{
    return nullptr;
}

const OdRxClassSpec g_rxObjectSpec = { L"OdRxObject", &noParent, nullptr, L"", L"", 0, 0, 0 };

} // namespace

OdRxObject::~OdRxObject() = default;

OdRxClass* OdRxObject::desc()
{
    return odrxEnsureClass(g_rxObjectDesc, g_rxObjectSpec);
}

OdRxClass* OdRxObject::isA() const
{
    return OdRxObject::desc();
}

OdRxObject* OdRxObject::queryX(const OdRxClass* protocolClass) const
{
    if (protocolClass == nullptr)
        return nullptr;
    OdRxObject* self = const_cast<OdRxObject*>(this);
    const OdRxClass* own = isA();
    if (own != nullptr && own->isDerivedFrom(protocolClass)) {
        self->addRef();
        return self;
    }
    for (const OdRxClass* c = own; c != nullptr; c = c->myParent()) {
        OdRxObjectPtr extension = c->getX(protocolClass);
        if (!extension.isNull())
            return extension.detach();
    }
    return nullptr;
}

OdRxObject* OdRxObject::x(const OdRxClass* protocolClass) const
{
    OdRxObject* found = queryX(protocolClass);
    if (found == nullptr)
        throw OdError_NotThatKindOfClass(isA(), protocolClass);
    return found;
}

long OdRxObject::numRefs() const
{
    return 1;
}

OdRxObjectPtr OdRxObject::clone() const
{
    OdRxObjectPtr copy = isA()->create();
    if (!copy.isNull())
        copy->copyFrom(this);
    return copy;
}

void OdRxObject::copyFrom(const OdRxObject* source)
{
    if (source == nullptr || !source->isKindOf(isA()))
        throw OdError(eNotApplicable);
}

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject* other) const
{
    return other == this ? OdRx::kEqual : OdRx::kNotOrderable;
}

bool OdRxObject::isEqualTo(const OdRxObject* other) const
{
    return other == this;
}

bool OdRxObject::isKindOf(const OdRxClass* rxClass) const
{
    const OdRxClass* own = isA();
    return own != nullptr && own->isDerivedFrom(rxClass);
}

OdRxObject* odrxQueryX(const OdRxObject* object, const OdRxClass* wanted)
{
    return object != nullptr ? object->queryX(wanted) : nullptr;
}

void odrxAddRef(OdRxObject* object)
{
    object->addRef();
}

void odrxRelease(OdRxObject* object)
{
    object->release();
}
