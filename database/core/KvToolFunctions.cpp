#include "database/core/KvToolFunctions.h"

#include "database/core/ArxData.h"
#include "database/core/KrxDbgRbList.h"
#include "database/core/KvTbut.h"
#include "database/core/TbRxObject.h"
#include "database/curves/VuvAzaLoadLinetype.h"
#include "database/entities/TbDbEntity.h"
#include "foundation/KvStringConvert.h"
#include "foundation/KvT.h"

#include <cstring>

namespace {

bool inRange(int code, int low, int high)
{
    return code >= low && code <= high;
}

bool isBinaryKind(int kind)
{
    return kind == 1004 || inRange(kind, 310, 319);
}

bool isStringKind(int kind)
{
    return kind == RTSTR || kind == RTDXFZERO || kind == -4;
}

bool isWordKind(int kind)
{
    return kind == RTREAL || kind == RTLONG || inRange(kind, -8004, -8000);
}

bool isNameKind(int kind)
{
    return kind == RTENAME || kind == RTSELSET || kind == -1 || kind == -2;
}

bool isMarkKind(int kind)
{
    return kind == RTLISTBEGIN || kind == RTLISTEND || kind == -3;
}

// The engine's version and build date.
constexpr const char* kVersion = "7.0";
constexpr const char* kBuildYear = "2025";
constexpr const char* kBuildMonth = "07";
constexpr const char* kBuildDay = "03";
constexpr const char* kBuildTime = "08:57";
constexpr const char* kProductLabel = "kvconvert";

} // namespace

int Kv::DXFToType(int code)
{
    if (code == -1)
        return RTENAME;
    if (code == -9001)
        return RTSTR;
    if (code < 0 || code >= 5000)
        return code;
    if (inRange(code, 0, 9))
        return RTSTR;
    if (inRange(code, 10, 17))
        return RT3DPOINT;
    if (inRange(code, 38, 59))
        return RTREAL;
    if (inRange(code, 60, 79))
        return RTSHORT;
    if (inRange(code, 90, 99))
        return RTLONG;
    if (inRange(code, 100, 102) || code == 105 || inRange(code, 110, 112))
        return RTSTR;
    if (inRange(code, 140, 149))
        return RTREAL;
    if (inRange(code, 170, 179))
        return RTSHORT;
    if (inRange(code, 210, 219))
        return RT3DPOINT;
    if (inRange(code, 270, 299))
        return RTSHORT;
    if (inRange(code, 300, 309))
        return RTSTR;
    if (inRange(code, 310, 319))
        return code;
    if (inRange(code, 320, 369))
        return RTENAME;
    if (inRange(code, 370, 389))
        return RTSHORT;
    if (inRange(code, 390, 399))
        return RTENAME;
    if (inRange(code, 400, 409))
        return RTSHORT;
    if (inRange(code, 410, 419))
        return RTSTR;
    if (code == 1004)
        return code;
    if (inRange(code, 999, 1003) || inRange(code, 1005, 1009))
        return RTSTR;
    if (inRange(code, 1010, 1013))
        return RT3DPOINT;
    if (inRange(code, 1038, 1059))
        return RTREAL;
    if (inRange(code, 1060, 1070))
        return RTSHORT;
    if (code == 1071)
        return RTLONG;
    return RTNONE;
}

bool Kv::IsTextValueType(int code)
{
    return isStringKind(DXFToType(code));
}

bool Kv::IsOwnedValueType(int code)
{
    const int kind = DXFToType(code);
    return isStringKind(kind) || isBinaryKind(kind) || kind == -8500;
}

int Kv::DeleteRbMem(resbuf* node)
{
    if (node == nullptr)
        return RTNORM;
    const int kind = DXFToType(node->restype);
    if (isStringKind(kind)) {
        tbutDelString(node->value.rstring);
    } else if (isBinaryKind(kind)) {
        delete[] node->value.rbinary.buf;
        node->value.rbinary.buf = nullptr;
        node->value.rbinary.clen = 0;
    } else if (kind == -8500) {
        delete node->value.robject;
        node->value.robject = nullptr;
    }
    return RTNORM;
}

bool Kv::CopyResBufNode(const resbuf* source, resbuf* target)
{
    if (source == nullptr || target == nullptr)
        return false;
    const int kind = DXFToType(source->restype);
    if (kind != DXFToType(target->restype))
        return false;
    if (kind == RTSHORT) {
        target->value.rint = source->value.rint;
    } else if (isWordKind(kind)) {
        target->value.rlong = source->value.rlong;
    } else if (isStringKind(kind)) {
        if (target == source)
            return true;
        tbutDelString(target->value.rstring);
        if (source->value.rstring != nullptr)
            tbutNewString(source->value.rstring, target->value.rstring);
    } else if (kind == RT3DPOINT || kind == RTPOINT) {
        std::memcpy(target->value.rpoint, source->value.rpoint, sizeof(target->value.rpoint));
    } else if (isNameKind(kind)) {
        target->value.rlname[0] = source->value.rlname[0];
        target->value.rlname[1] = source->value.rlname[1];
    } else if (isMarkKind(kind)) {
        // No value.
    } else if (isBinaryKind(kind)) {
        if (target == source)
            return true;
        delete[] target->value.rbinary.buf;
        target->value.rbinary.buf = nullptr;
        const uint32_t length = source->value.rbinary.clen;
        if (source->value.rbinary.buf != nullptr) {
            target->value.rbinary.buf = new char[length]();
            std::memcpy(target->value.rbinary.buf, source->value.rbinary.buf, length);
        }
        target->value.rbinary.clen = length;
    } else {
        return false;
    }
    return true;
}

resbuf* Kv::DuplicateResBufNode(const resbuf* node)
{
    if (node == nullptr)
        return nullptr;
    resbuf* copy = tbutNewRb(node->restype);
    if (!CopyResBufNode(node, copy)) {
        tbutRelRb(copy);
        return nullptr;
    }
    return copy;
}

resbuf* Kv::DuplicateResBuf(const resbuf* chain)
{
    KrxDbgRbList copies;
    for (const resbuf* node = chain; node != nullptr; node = node->next)
        copies.addTail(DuplicateResBufNode(node));
    return copies.orphanData();
}

bool Kv::SetResBufNode(const resbuf* source, resbuf* target)
{
    if (source == nullptr || target == nullptr || source == target)
        return false;
    DeleteRbMem(target);
    std::memset(target, 0, sizeof(resbuf));
    target->restype = static_cast<int16_t>(DXFToType(source->restype));
    return CopyResBufNode(source, target);
}

resbuf* Kv::GetLastResBuf(resbuf* chain)
{
    if (chain == nullptr)
        return nullptr;
    while (chain->next != nullptr)
        chain = chain->next;
    return chain;
}

const char* Kv::BytesToHexStr(const char* bytes, long length, KvStringA& text)
{
    text.clear();
    if (bytes != nullptr && length > 0) {
        static const char kDigits[] = "0123456789ABCDEF";
        text.reserve(static_cast<size_t>(length) * 2);
        for (long i = 0; i < length; ++i) {
            const unsigned char byte = static_cast<unsigned char>(bytes[i]);
            text.push_back(kDigits[byte >> 4]);
            text.push_back(kDigits[byte & 0x0F]);
        }
    }
    return text.c_str();
}

void Kv::DxfToStr(const resbuf* node, KvStringA& code, KvStringA& value)
{
    code.clear();
    value.clear();
    if (node == nullptr)
        return;
    const int type = node->restype;
    code.Format("%d", type);
    const long word = static_cast<long>(node->value.rlname[0]);
    switch (DXFToType(type)) {
    case RTREAL:
        value.Format("%g", node->value.rreal);
        break;
    case RTPOINT:
        value.Format("(%g, %g)", node->value.rpoint[0], node->value.rpoint[1]);
        break;
    case RTSHORT:
        value.Format("%d", node->value.rint);
        break;
    case RTSTR:
        if (node->value.rstring != nullptr)
            value.Format("\"%s\"", node->value.rstring);
        else
            value = "(NULL)";
        break;
    case RTENAME:
        if (inRange(type, 330, 339))
            value.Format("<Soft Pointer: %8lx>", word);
        else if (inRange(type, 340, 349) || inRange(type, 390, 398))
            value.Format("<Hard Pointer: %8lx>", word);
        else if (inRange(type, 350, 359))
            value.Format("<Soft Ownership: %8lx>", word);
        else if (inRange(type, 360, 369))
            value.Format("<Hard Ownership: %8lx>", word);
        else
            value.Format("<Entity Name: %8lx>", word);
        break;
    case RTSELSET:
        value.Format("<Selection Set: %8lx>", word);
        break;
    case RT3DPOINT:
        value.Format("(%g, %g, %g)", node->value.rpoint[0], node->value.rpoint[1], node->value.rpoint[2]);
        break;
    case RTLONG:
        value.Format("%ld", static_cast<long>(node->value.rlong));
        break;
    case RTLISTBEGIN:
        value = "List Begin";
        break;
    case RTLISTEND:
        value = "List End";
        break;
    case 5019:
        value = "NIL";
        break;
    case 5021:
        value = "T";
        break;
    case -2:
        value.Format("<Entity Name Reference: %8lx>", word);
        break;
    case -3:
        value = "Start of Xdata";
        break;
    case -4:
        value.Format("Conditional Operator: \"%s\"", node->value.rstring != nullptr ? node->value.rstring : "");
        break;
    case -5:
        value = "Persistent Reactors";
        break;
    case -6:
        value = "Extension Dictionary";
        break;
    default:
        if (isBinaryKind(DXFToType(type))) {
            KvStringA hex;
            BytesToHexStr(node->value.rbinary.buf, static_cast<long>(node->value.rbinary.clen), hex);
            value.Format("Binary Chunk: \"%s\"", hex.c_str());
        } else {
            value = "*Unknown*";
        }
        break;
    }
}

void Kv::PrintResbufChain(const resbuf* chain)
{
    for (const resbuf* node = chain; node != nullptr; node = node->next) {
        KvStringA code;
        KvStringA value;
        DxfToStr(node, code, value);
        KvStringA line;
        line.Format("\n(%s . %s)", code.c_str(), KvStringConvert::LocalToUtf8(value).c_str());
        KvT::Bug(line.c_str());
    }
}

KvStringA Kv::CadColorIndex2Info(int index)
{
    return ArxData::Instance()->CadColorIndex2Info(index);
}

KvStringA Kv::GetVersionDateString()
{
    KvStringA text;
    text.Format("%s(%s-%s-%s %s %d)", kVersion, kBuildYear, kBuildMonth, kBuildDay, kBuildTime, 0);
    return text;
}

KvStringA Kv::GetVersionString(bool numberFirst, bool second)
{
    (void)second;
    KvStringA text;
    if (numberFirst)
        text.Format("%d:%s(%s-%s-%s %s)", 0, kVersion, kBuildYear, kBuildMonth, kBuildDay, kBuildTime);
    else
        text.Format("%s:%s(%s-%s-%s %s)", kProductLabel, kVersion, kBuildYear, kBuildMonth, kBuildDay, kBuildTime);
    text += "(64bit)";
    return text;
}

KvStringA Kv::GetVersionStringForWriteKvWebFile(bool argument)
{
    (void)argument;
    KvStringA text;
    text.Format("%d(%s%s%s)", 0, kBuildYear, kBuildMonth, kBuildDay);
    return text;
}

TbDb::Intersect Kv::ReverseIntersectType(TbDb::Intersect type)
{
    if (type == TbDb::kExtendThis)
        return TbDb::kExtendArg;
    if (type == TbDb::kExtendArg)
        return TbDb::kExtendThis;
    return type;
}

int Kv::copEntityxData(const TbDbEntity* entity, TbArray<void*>& objects)
{
    resbuf* data = entity != nullptr ? entity->xData(nullptr) : nullptr;
    if (data == nullptr)
        return 0;
    for (int index = 0; index < objects.length(); ++index) {
        if (objects[index] != nullptr)
            static_cast<TbDbObject*>(objects[index])->setXData(data);
    }
    return tbutRelRb(data);
}

int Kv::ReverseExtendDirection(int flags)
{
    return ((flags << 2) & 0xF) | ((flags >> 2) & 3);
}

void Kv::SetEnityDrawOrder(TbDbEntity* entity, long value)
{
    if (entity != nullptr)
        entity->SetDrawOrder(value);
}

long Kv::GetEnityDrawOrder(const TbDbEntity* entity)
{
    return entity != nullptr ? entity->DrawOrder() : 0;
}

TbDbLinetypeTableRecord* Kv::CreateLinetypeRecord(const char* definition, TbDbDatabase* database)
{
    return VuvAzaLoadLinetype::CreateLinetypeRecord(KvStringA(definition != nullptr ? definition : ""), database);
}
