#include "database/core/KrxDbgUtils.h"
#include "database/core/TbDbDatabase.h"

namespace {

short userInt(const char* name, const TbDbDatabase* db)
{
    long value = 0;
    KrxDbgUtils::getSysVar(name, value, const_cast<TbDbDatabase*>(db));
    return static_cast<short>(value);
}

double userReal(const char* name, const TbDbDatabase* db)
{
    double value = 0.0;
    KrxDbgUtils::getSysVar(name, value, const_cast<TbDbDatabase*>(db));
    return value;
}

KvStringA userText(const char* name, const TbDbDatabase* db)
{
    KvStringA value;
    if (KrxDbgUtils::getSysVar(name, value, const_cast<TbDbDatabase*>(db)) != 0)
        return KvStringA();
    return value;
}

} // namespace

short TbDbDatabase::useri1() const
{
    return userInt("USERI1", this);
}

int TbDbDatabase::setUseri1(short value)
{
    return KrxDbgUtils::setSysVar("USERI1", long(value), this);
}

double TbDbDatabase::userr1() const
{
    return userReal("USERR1", this);
}

int TbDbDatabase::setUserr1(double value)
{
    return KrxDbgUtils::setSysVar("USERR1", value, this);
}

KvStringA TbDbDatabase::users1() const
{
    return userText("USERS1", this);
}

int TbDbDatabase::setUsers1(const char* value)
{
    return KrxDbgUtils::setSysVar("USERS1", value, this);
}

short TbDbDatabase::useri2() const
{
    return userInt("USERI2", this);
}

int TbDbDatabase::setUseri2(short value)
{
    return KrxDbgUtils::setSysVar("USERI2", long(value), this);
}

double TbDbDatabase::userr2() const
{
    return userReal("USERR2", this);
}

int TbDbDatabase::setUserr2(double value)
{
    return KrxDbgUtils::setSysVar("USERR2", value, this);
}

KvStringA TbDbDatabase::users2() const
{
    return userText("USERS2", this);
}

int TbDbDatabase::setUsers2(const char* value)
{
    return KrxDbgUtils::setSysVar("USERS2", value, this);
}

short TbDbDatabase::useri3() const
{
    return userInt("USERI3", this);
}

int TbDbDatabase::setUseri3(short value)
{
    return KrxDbgUtils::setSysVar("USERI3", long(value), this);
}

double TbDbDatabase::userr3() const
{
    return userReal("USERR3", this);
}

int TbDbDatabase::setUserr3(double value)
{
    return KrxDbgUtils::setSysVar("USERR3", value, this);
}

KvStringA TbDbDatabase::users3() const
{
    return userText("USERS3", this);
}

int TbDbDatabase::setUsers3(const char* value)
{
    return KrxDbgUtils::setSysVar("USERS3", value, this);
}

short TbDbDatabase::useri4() const
{
    return userInt("USERI4", this);
}

int TbDbDatabase::setUseri4(short value)
{
    return KrxDbgUtils::setSysVar("USERI4", long(value), this);
}

double TbDbDatabase::userr4() const
{
    return userReal("USERR4", this);
}

int TbDbDatabase::setUserr4(double value)
{
    return KrxDbgUtils::setSysVar("USERR4", value, this);
}

KvStringA TbDbDatabase::users4() const
{
    return userText("USERS4", this);
}

int TbDbDatabase::setUserr4(const char* value)
{
    return KrxDbgUtils::setSysVar("USERS4", value, this);
}

short TbDbDatabase::useri5() const
{
    return userInt("USERI5", this);
}

int TbDbDatabase::setUseri5(short value)
{
    return KrxDbgUtils::setSysVar("USERI5", long(value), this);
}

double TbDbDatabase::userr5() const
{
    return userReal("USERR5", this);
}

int TbDbDatabase::setUserr5(double value)
{
    return KrxDbgUtils::setSysVar("USERR5", value, this);
}

KvStringA TbDbDatabase::users5() const
{
    return userText("USERS5", this);
}

int TbDbDatabase::setUsers5(const char* value)
{
    return KrxDbgUtils::setSysVar("USERS5", value, this);
}
