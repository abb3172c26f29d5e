// The dimension-variable overrides of a dimension: the "DSTYLE" group of its "ACAD" extended data.
#include "database/dimensions/TbDbDimension.h"

#include "database/core/KrxDbgUtils.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/tables/TbDbBlockTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"

#include <strings.h>

namespace {

constexpr int kAppNameCode = 1001;
constexpr int kTextCode = 1000;
constexpr int kBraceCode = 1002;
constexpr int kHandleCode = 1005;
constexpr int kIntegerCode = 1070;
constexpr int kRealCode = 1040;
constexpr const char* kApplication = "ACAD";
constexpr const char* kGroupName = "DSTYLE";

// The value kinds of overrides and the value node each is written as.
enum class Kind { kInteger, kReal, kText, kHandle };

int valueCodeOf(Kind kind)
{
    switch (kind) {
    case Kind::kInteger:
        return kIntegerCode;
    case Kind::kReal:
        return kRealCode;
    case Kind::kText:
        return kTextCode;
    default:
        return kHandleCode;
    }
}

bool isIntegerNode(const resbuf* node)
{
    const int type = Kv::DXFToType(node->restype);
    return type == RTSHORT || type == RTLONG;
}

// Whether a value node holds a value of the kind.
bool accepts(Kind kind, const resbuf* value)
{
    switch (kind) {
    case Kind::kInteger:
        return isIntegerNode(value);
    case Kind::kReal:
        return Kv::DXFToType(value->restype) == RTREAL;
    default:
        return Kv::DXFToType(value->restype) == RTSTR;
    }
}

int16_t integerOf(const resbuf* node)
{
    return Kv::DXFToType(node->restype) == RTLONG ? static_cast<int16_t>(node->value.rlong) : node->value.rint;
}

resbuf* textNode(int code, const char* text)
{
    resbuf* node = Kv::tbutNewRb(code);
    Kv::tbutNewString(text != nullptr ? text : "", node->value.rstring);
    return node;
}

// The nodes 1000 "DSTYLE", 1002 "{", 1002 "}".
resbuf* newGroup()
{
    resbuf* name = textNode(kTextCode, kGroupName);
    name->next = textNode(kBraceCode, "{");
    name->next->next = textNode(kBraceCode, "}");
    return name;
}

resbuf* findCode(resbuf* from, int code)
{
    while (from != nullptr && from->restype != code)
        from = from->next;
    return from;
}

// The opening brace of the "DSTYLE" group: after the chain's first application node, the first text
// node naming the group (in any case), then the first brace node after it. Null without one.
resbuf* findGroup(resbuf* chain)
{
    resbuf* app = findCode(chain, kAppNameCode);
    for (resbuf* node = app != nullptr ? app->next : nullptr; node != nullptr; node = node->next) {
        if (node->restype == kTextCode && node->value.rstring != nullptr
            && strcasecmp(node->value.rstring, kGroupName) == 0)
            return findCode(node->next, kBraceCode);
    }
    return nullptr;
}

bool hasGroupName(resbuf* chain)
{
    resbuf* app = findCode(chain, kAppNameCode);
    for (resbuf* node = app != nullptr ? app->next : nullptr; node != nullptr; node = node->next)
        if (node->restype == kTextCode && node->value.rstring != nullptr
            && strcasecmp(node->value.rstring, kGroupName) == 0)
            return true;
    return false;
}

// The pairs of a group, walked two nodes at a time from the node after its brace up to the closing
// brace or the end of the chain: visit(code node, value node) for each until it answers false. A
// code node that is no integer, or that has no value node after it, ends the walk.
template <typename Visit> void forEachPair(resbuf* brace, Visit visit)
{
    for (resbuf* node = brace->next; node != nullptr && node->restype != kBraceCode;) {
        resbuf* value = node->next;
        if (!isIntegerNode(node) || value == nullptr || value->restype == kBraceCode)
            return;
        if (!visit(node, value))
            return;
        node = value->next;
    }
}

struct PairWalk {
    resbuf* first = nullptr; // the code node of the group's first pair
    resbuf* accepted = nullptr; // the value node of the first pair of the code in the wanted kind
    resbuf* ofCode = nullptr; // the code node of the first pair of the code, whatever its value
};

PairWalk walkPairs(resbuf* brace, int code, Kind kind)
{
    PairWalk walk;
    forEachPair(brace, [&](resbuf* node, resbuf* value) {
        if (walk.first == nullptr)
            walk.first = node;
        if (integerOf(node) != code)
            return true;
        if (walk.ofCode == nullptr)
            walk.ofCode = node;
        if (!accepts(kind, value))
            return true;
        walk.accepted = value;
        return false;
    });
    return walk;
}

// Stores an override value into a value node of its kind.
struct Value {
    Kind kind;
    int integer = 0;
    double real = 0.0;
    const char* text = nullptr;

    void storeInto(resbuf* node) const
    {
        switch (kind) {
        case Kind::kInteger:
            if (Kv::DXFToType(node->restype) == RTLONG)
                node->value.rlong = static_cast<int16_t>(integer);
            else
                node->value.rint = static_cast<int16_t>(integer);
            break;
        case Kind::kReal:
            node->value.rreal = real;
            break;
        default:
            Kv::tbutDelString(node->value.rstring);
            Kv::tbutNewString(text != nullptr ? text : "", node->value.rstring);
            break;
        }
    }

    resbuf* newNode() const
    {
        if (kind == Kind::kText || kind == Kind::kHandle)
            return textNode(valueCodeOf(kind), text);
        resbuf* node = Kv::tbutNewRb(valueCodeOf(kind));
        storeInto(node);
        return node;
    }
};

} // namespace

// ---- Reading and writing the group ---------------------------------------------------------------

namespace {

// The value node of the first accepted pair of the code in the dimension's group, handed to read;
// false (read not called) when there is none.
template <typename Read> bool readOverride(const TbDbDimension& dimension, int code, Kind kind, Read read)
{
    resbuf* chain = dimension.xData(kApplication);
    bool found = false;
    if (resbuf* brace = findGroup(chain)) {
        if (const resbuf* value = walkPairs(brace, code, kind).accepted) {
            read(value);
            found = true;
        }
    }
    Kv::tbutRelRb(chain);
    return found;
}

// The working chain of a write: the dimension's "ACAD" data with a "DSTYLE" group to write into.
// A chain without an application node becomes a new one; a chain without the group, or whose
// group has no brace, gets a new group at its end, so the data it holds stays.
resbuf* workingChain(const TbDbDimension& dimension)
{
    resbuf* chain = dimension.xData(kApplication);
    if (findCode(chain, kAppNameCode) == nullptr) {
        Kv::tbutRelRb(chain);
        chain = textNode(kAppNameCode, kApplication);
        chain->next = newGroup();
        return chain;
    }
    if (!hasGroupName(chain) || findGroup(chain) == nullptr)
        Kv::GetLastResBuf(chain)->next = newGroup();
    return chain;
}

} // namespace

static Kcad::ErrorStatus writeOverride(TbDbDimension& dimension, int code, const Value& value)
{
    resbuf* chain = workingChain(dimension);
    resbuf* brace = findGroup(chain);
    const PairWalk walk = walkPairs(brace, code, value.kind);
    if (walk.accepted != nullptr) {
        value.storeInto(walk.accepted);
    } else if (walk.ofCode != nullptr) {
        // The pair of the code holds a value of another kind: it gets a value of the right one.
        resbuf* old = walk.ofCode->next;
        resbuf* fresh = value.newNode();
        fresh->next = old->next;
        walk.ofCode->next = fresh;
        old->next = nullptr;
        Kv::tbutRelRb(old);
    } else {
        // A new pair goes after the group's first pair, or after the brace of an empty group.
        resbuf* after = walk.first != nullptr ? walk.first->next : brace;
        resbuf* codeNode = Kv::tbutNewRb(kIntegerCode);
        codeNode->value.rint = static_cast<int16_t>(code);
        resbuf* valueNode = value.newNode();
        codeNode->next = valueNode;
        valueNode->next = after->next;
        after->next = codeNode;
    }
    const Kcad::ErrorStatus status = dimension.setXData(chain);
    Kv::tbutRelRb(chain);
    return status;
}

bool TbDbDimension::ForEachOverridePair(resbuf* chain, const std::function<void(int, const resbuf*)>& visit)
{
    resbuf* brace = findGroup(chain);
    if (brace == nullptr)
        return false;
    forEachPair(brace, [&](resbuf* node, resbuf* value) {
        visit(integerOf(node), value);
        return true;
    });
    return true;
}

bool TbDbDimension::IsOverrideOfType(int valueType, const resbuf* value)
{
    switch (valueType) {
    case RTSHORT:
        return accepts(Kind::kInteger, value);
    case RTREAL:
        return accepts(Kind::kReal, value);
    case RTSTR:
        return accepts(Kind::kText, value);
    default:
        return false;
    }
}

// ---- Code-keyed access ---------------------------------------------------------------------------

int TbDbDimension::GetDimVarInt(int code) const
{
    assertReadEnabled();
    int result = 0;
    readOverride(*this, code, Kind::kInteger, [&](const resbuf* value) { result = integerOf(value); });
    return result;
}

Kcad::ErrorStatus TbDbDimension::SetDimVarInt(int code, int value)
{
    assertWriteEnabled(true, true, true, true, true);
    Value stored { Kind::kInteger };
    stored.integer = value;
    writeOverride(*this, code, stored);
    return Kcad::eOk;
}

double TbDbDimension::GetDimVarDouble(int code) const
{
    assertReadEnabled();
    double result = 0.0;
    readOverride(*this, code, Kind::kReal, [&](const resbuf* value) { result = value->value.rreal; });
    return result;
}

Kcad::ErrorStatus TbDbDimension::SetDimVarDouble(int code, double value)
{
    assertWriteEnabled(true, true, true, true, true);
    Value stored { Kind::kReal };
    stored.real = value;
    writeOverride(*this, code, stored);
    return Kcad::eOk;
}

KvStringA TbDbDimension::GetDimVarString(int code) const
{
    assertReadEnabled();
    KvStringA result;
    readOverride(*this, code, Kind::kText, [&](const resbuf* value) {
        if (value->value.rstring != nullptr)
            result = value->value.rstring;
    });
    return result;
}

Kcad::ErrorStatus TbDbDimension::SetDimVarString(int code, const char* text)
{
    assertWriteEnabled(true, true, true, true, true);
    Value stored { Kind::kText };
    stored.text = text;
    writeOverride(*this, code, stored);
    return Kcad::eOk;
}

TbDbObjectId TbDbDimension::GetDimVarObjectId(int code) const
{
    assertReadEnabled();
    TbDbObjectId result;
    const bool overridden = readOverride(*this, code, Kind::kHandle, [&](const resbuf* value) {
        TbDbDatabase* db = database();
        if (db == nullptr || value->value.rstring == nullptr
            || KrxDbgUtils::handleStrToObjId(db, value->value.rstring, result) != Kcad::eOk)
            result = TbDbObjectId();
    });
    if (overridden)
        return result;
    const TbDbObjectId styleId = dimensionImp()->m_dimensionStyle;
    if (styleId.isNull())
        return result;
    TbDbObject* style = nullptr;
    if (Kv::tbdbOpenTbDbObject(style, styleId, TbDb::kForRead) != Kcad::eOk || style == nullptr)
        return result;
    if (style->isKindOf(TbDbDimStyleTableRecord::desc()))
        result = static_cast<TbDbDimStyleTableRecord*>(style)->GetDimVarObjectId(code);
    style->close();
    return result;
}

Kcad::ErrorStatus TbDbDimension::SetDimVarObjectId(int code, TbDbObjectId id)
{
    assertWriteEnabled(true, true, true, true, true);
    KvStringA handle;
    if (!KrxDbgUtils::objIdToHandleStr(id, handle))
        handle.clear();
    Value stored { Kind::kHandle };
    stored.text = handle.c_str();
    writeOverride(*this, code, stored);
    return Kcad::eOk;
}

// ---- Named overrides -----------------------------------------------------------------------------

namespace {

// The named accessors by kind, over the code-keyed ones.
double overrideOf(const TbDbDimension& d, int code, double*)
{
    return d.GetDimVarDouble(code);
}
int overrideOf(const TbDbDimension& d, int code, int*)
{
    return d.GetDimVarInt(code);
}
bool overrideOf(const TbDbDimension& d, int code, bool*)
{
    return d.GetDimVarInt(code) == 1;
}
TbDb::LineWeight overrideOf(const TbDbDimension& d, int code, TbDb::LineWeight*)
{
    return static_cast<TbDb::LineWeight>(d.GetDimVarInt(code));
}
TbCmColor overrideOf(const TbDbDimension& d, int code, TbCmColor*)
{
    TbCmColor colour;
    colour.setColorIndex(static_cast<uint16_t>(d.GetDimVarInt(code)));
    return colour;
}
TbDbObjectId overrideOf(const TbDbDimension& d, int code, TbDbObjectId*)
{
    return d.GetDimVarObjectId(code);
}

Kcad::ErrorStatus setOverride(TbDbDimension& d, int code, double value)
{
    return d.SetDimVarDouble(code, value);
}
Kcad::ErrorStatus setOverride(TbDbDimension& d, int code, int value)
{
    return d.SetDimVarInt(code, value);
}
Kcad::ErrorStatus setOverride(TbDbDimension& d, int code, bool value)
{
    return d.SetDimVarInt(code, value ? 1 : 0);
}
Kcad::ErrorStatus setOverride(TbDbDimension& d, int code, TbDb::LineWeight value)
{
    return d.SetDimVarInt(code, static_cast<int>(value));
}
Kcad::ErrorStatus setOverride(TbDbDimension& d, int code, const TbCmColor& value)
{
    return d.SetDimVarInt(code, value.colorIndex());
}
Kcad::ErrorStatus setOverride(TbDbDimension& d, int code, TbDbObjectId value)
{
    return d.SetDimVarObjectId(code, value);
}

} // namespace

#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    TB_DIMVAR_ACCESSOR(KIND, TbDimVarT_##KIND TbDbDimension::NAME() const {                                            \
        return overrideOf(*this, CODE, static_cast<TbDimVarT_##KIND*>(nullptr));                                       \
    } Kcad::ErrorStatus TbDbDimension::SETTER(TbDimVarArg_##KIND value) { return setOverride(*this, CODE, value); })
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR

namespace {

constexpr int kDimpostCode = 3;
constexpr int kDimapostCode = 4;
constexpr int kDimdsepCode = 278;
constexpr int kDimblkCode = 342;
constexpr int kDimblk1Code = 343;
constexpr int kDimblk2Code = 344;
constexpr int kDimldrblkCode = 341;

} // namespace

KvStringA TbDbDimension::dimpost() const
{
    return GetDimVarString(kDimpostCode);
}

Kcad::ErrorStatus TbDbDimension::setDimpost(const char* text)
{
    return SetDimVarString(kDimpostCode, text);
}

KvStringA TbDbDimension::dimapost() const
{
    return GetDimVarString(kDimapostCode);
}

Kcad::ErrorStatus TbDbDimension::setDimapost(const char* text)
{
    return SetDimVarString(kDimapostCode, text);
}

char TbDbDimension::dimdsep() const
{
    return static_cast<char>(GetDimVarInt(kDimdsepCode));
}

Kcad::ErrorStatus TbDbDimension::setDimdsep(char separator)
{
    return SetDimVarInt(kDimdsepCode, static_cast<unsigned char>(separator));
}

// ---- Arrow blocks by name ------------------------------------------------------------------------

Kcad::ErrorStatus TbDbDimension::setArrowByName(const char* name, KvStringVariable& pending, int code)
{
    assertWriteEnabled(true, true, true, true, true);
    TbDbObjectId block;
    TbDbDatabase* db = database();
    if (db != nullptr && name != nullptr && name[0] != '\0') {
        TbDbSymbolTablePointer<TbDbBlockTable> table(db, TbDb::kForRead);
        if (table.openStatus() != Kcad::eOk || table->getAt(name, block) != Kcad::eOk)
            block = TbDbObjectId();
    }
    pending.Clear();
    if (!block.isNull())
        SetDimVarObjectId(code, block);
    else if (name != nullptr && name[0] != '\0')
        pending.SetString(name);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimension::setDimblk(const char* name)
{
    return setArrowByName(name, dimensionImp()->m_pendingDimblk, kDimblkCode);
}

Kcad::ErrorStatus TbDbDimension::setDimblk1(const char* name)
{
    return setArrowByName(name, dimensionImp()->m_pendingDimblk1, kDimblk1Code);
}

Kcad::ErrorStatus TbDbDimension::setDimblk2(const char* name)
{
    return setArrowByName(name, dimensionImp()->m_pendingDimblk2, kDimblk2Code);
}

Kcad::ErrorStatus TbDbDimension::setDimldrblk(const char* name)
{
    return setArrowByName(name, dimensionImp()->m_pendingDimldrblk, kDimldrblkCode);
}

const char* TbDbDimension::getDimblk() const
{
    assertReadEnabled();
    return dimensionImp()->m_pendingDimblk.GetString();
}

const char* TbDbDimension::getDimblk1() const
{
    assertReadEnabled();
    return dimensionImp()->m_pendingDimblk1.GetString();
}

const char* TbDbDimension::getDimblk2() const
{
    assertReadEnabled();
    return dimensionImp()->m_pendingDimblk2.GetString();
}

const char* TbDbDimension::getDimldrblk() const
{
    assertReadEnabled();
    return dimensionImp()->m_pendingDimldrblk.GetString();
}
