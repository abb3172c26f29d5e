#include "foundation/KvTimeObject.h"

struct KvTimeObject::Record { };

KvTimeObject KvTimeObject::s_instance;
bool KvTimeObject::m_isOutTimer = false;

KvTimeObject::KvTimeObject() = default;

KvTimeObject::~KvTimeObject() = default;

KvTimeObject* KvTimeObject::getInstance()
{
    return &s_instance;
}

void KvTimeObject::SetOut(bool out)
{
    m_isOutTimer = out;
}

void KvTimeObject::ReSetTimer()
{
}

double KvTimeObject::GetLastTimer()
{
    return 0.0;
}

void KvTimeObject::OutLasetTimer(const char*)
{
}
