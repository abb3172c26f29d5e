#include "app/cli/IKorvelImp.h"

IKorvelImp::~IKorvelImp() = default;

void* IKorvelImp::NewKvOcxObjectExData(KvOcxObject* /*object*/)
{
    return nullptr;
}

void IKorvelImp::FreeKvOcxObjectExData(KvOcxObject* /*object*/)
{
}
