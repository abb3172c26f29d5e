#include "database/core/KrxDbgUtils.h"

#include "database/core/CKvSysVar.h"
#include "database/core/resbuf.h"

#include <cstdint>

namespace {

// Reads the variable into value; true on success. The caller frees a text it asked for.
bool read(const char* name, resbuf& value, TbDbDatabase* db)
{
    value = resbuf {};
    return Kv::tbedGetVar(name, &value, db) == RTNORM;
}

int write(const char* name, resbuf& value, TbDbDatabase* db)
{
    value.next = nullptr;
    return Kv::tbedSetVar(name, &value, db) == RTNORM ? 0 : 3;
}

} // namespace

int KrxDbgUtils::getSysVar(const char* name, long& value, TbDbDatabase* db)
{
    resbuf rb;
    if (!read(name, rb, db))
        return 3;
    value = rb.restype == RTLONG ? long(int32_t(rb.value.rlong)) : long(rb.value.rint);
    return 0;
}

int KrxDbgUtils::getSysVar(const char* name, double& value, TbDbDatabase* db)
{
    resbuf rb;
    if (!read(name, rb, db))
        return 3;
    value = rb.value.rreal;
    return 0;
}

int KrxDbgUtils::getSysVar(const char* name, KvStringA& value, TbDbDatabase* db)
{
    resbuf rb;
    if (!read(name, rb, db))
        return 3;
    // Only a text value holds a text pointer.
    if (rb.restype != RTSTR)
        return 3;
    value = KvStringA(rb.value.rstring != nullptr ? rb.value.rstring : "");
    delete[] rb.value.rstring;
    return 0;
}

int KrxDbgUtils::getSysVar(const char* name, TbGePoint3d& value, TbDbDatabase* db)
{
    resbuf rb;
    if (!read(name, rb, db))
        return 3;
    value.set(rb.value.rpoint[0], rb.value.rpoint[1], rb.value.rpoint[2]);
    return 0;
}

int KrxDbgUtils::getSysVar(const char* name, TbGePoint2d& value, TbDbDatabase* db)
{
    resbuf rb;
    if (!read(name, rb, db))
        return 3;
    value.set(rb.value.rpoint[0], rb.value.rpoint[1]);
    return 0;
}

int KrxDbgUtils::setVar(const char* name, const resbuf* value, TbDbDatabase* db)
{
    return Kv::tbedSetVar(name, value, db) == RTNORM ? 0 : 3;
}

int KrxDbgUtils::setSysVar(const char* name, long value, TbDbDatabase* db)
{
    resbuf rb {};
    rb.restype = RTLONG;
    rb.value.rlong = value;
    return write(name, rb, db);
}

int KrxDbgUtils::setSysVar(const char* name, int value, TbDbDatabase* db)
{
    return setSysVar(name, long(value), db);
}

int KrxDbgUtils::setSysVar(const char* name, double value, TbDbDatabase* db)
{
    resbuf rb {};
    rb.restype = RTREAL;
    rb.value.rreal = value;
    return write(name, rb, db);
}

int KrxDbgUtils::setSysVar(const char* name, const char* value, TbDbDatabase* db)
{
    // The buffer points at the caller's text, which the write only reads.
    resbuf rb {};
    rb.restype = RTSTR;
    rb.value.rstring = const_cast<char*>(value);
    return write(name, rb, db);
}

int KrxDbgUtils::setSysVar(const char* name, const TbGePoint3d& value, TbDbDatabase* db)
{
    resbuf rb {};
    rb.restype = RT3DPOINT;
    rb.value.rpoint[0] = value.x;
    rb.value.rpoint[1] = value.y;
    rb.value.rpoint[2] = value.z;
    return write(name, rb, db);
}

int KrxDbgUtils::setSysVar(const char* name, const TbGePoint2d& value, TbDbDatabase* db)
{
    resbuf rb {};
    rb.restype = RTPOINT;
    rb.value.rpoint[0] = value.x;
    rb.value.rpoint[1] = value.y;
    return write(name, rb, db);
}
