#include "database/core/KvDabebaseSystemVariable.h"

#include "database/core/ArxData.h"
#include "database/core/CKvSysVar.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/KvUndo.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgFiler.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/TbDbSysVarUndoObject.h"
#include "database/core/resbuf.h"
#include "database/dimensions/TbDbDimStyleTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "geometry/facade/TbGePoint2d.h"

#include <cctype>
#include <cstring>

namespace {

constexpr int kIdType = -8003;
constexpr int kNameCode = 1000;

// One default variable: its name, value kind and value.
struct DefaultVariable {
    const char* name;
    int type;
    int64_t integer;
    double real;
    double point[3];
    const char* text;
};

// The defaults of a new drawing, in name order.
const DefaultVariable kDefaults[] = {
    { "AUTOSNAP", RTLONG, 0, 0.0, {}, nullptr },
    { "CTAB", RTSTR, 0, 0.0, {}, "Model" },
    { "DIMADEC", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMALT", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMALTD", RTLONG, 2, 0.0, {}, nullptr },
    { "DIMALTF", RTREAL, 0, 25.4, {}, nullptr },
    { "DIMALTRND", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMALTTD", RTLONG, 2, 0.0, {}, nullptr },
    { "DIMALTTZ", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMALTU", RTLONG, 2, 0.0, {}, nullptr },
    { "DIMALTZ", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMAPOST", RTSTR, 0, 0.0, {}, "" },
    { "DIMARCSYM", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMASO", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMASSOC", RTLONG, 2, 0.0, {}, nullptr },
    { "DIMASZ", RTREAL, 0, 0.18, {}, nullptr },
    { "DIMATFIT", RTLONG, 3, 0.0, {}, nullptr },
    { "DIMAUNIT", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMAZIN", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMBLK", kIdType, 0, 0.0, {}, nullptr },
    { "DIMBLK1", kIdType, 0, 0.0, {}, nullptr },
    { "DIMBLK2", kIdType, 0, 0.0, {}, nullptr },
    { "DIMCEN", RTREAL, 0, 0.09, {}, nullptr },
    { "DIMCLRD", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMCLRE", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMCLRT", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMDEC", RTLONG, 2, 0.0, {}, nullptr },
    { "DIMDLE", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMDLI", RTREAL, 0, 0.38, {}, nullptr },
    { "DIMDSEP", RTLONG, 44, 0.0, {}, nullptr },
    { "DIMEXE", RTREAL, 0, 0.18, {}, nullptr },
    { "DIMEXO", RTREAL, 0, 0.0625, {}, nullptr },
    { "DIMFRAC", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMFXL", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMFXLON", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMGAP", RTREAL, 0, 0.05, {}, nullptr },
    { "DIMJOGANG", RTREAL, 0, 0.7853981625, {}, nullptr },
    { "DIMJUST", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMLDRBLK", kIdType, 0, 0.0, {}, nullptr },
    { "DIMLFAC", RTREAL, 0, 1.0, {}, nullptr },
    { "DIMLIM", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMLTEX1", kIdType, 0, 0.0, {}, nullptr },
    { "DIMLTEX2", kIdType, 0, 0.0, {}, nullptr },
    { "DIMLTYPE", kIdType, 0, 0.0, {}, nullptr },
    { "DIMLUNIT", RTLONG, 2, 0.0, {}, nullptr },
    { "DIMLWD", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMLWE", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMPOST", RTSTR, 0, 0.0, {}, "m" },
    { "DIMRND", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMSAH", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMSCALE", RTREAL, 0, 2000.0, {}, nullptr },
    { "DIMSD1", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMSD2", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMSE1", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMSE2", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMSHO", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMSOXD", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMSTYLE", kIdType, 0, 0.0, {}, nullptr },
    { "DIMTAD", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMTDEC", RTLONG, 3, 0.0, {}, nullptr },
    { "DIMTFAC", RTREAL, 0, 1.0, {}, nullptr },
    { "DIMTFILL", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMTFILLCLR", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMTIH", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMTIX", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMTM", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMTMOVE", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMTOFL", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMTOH", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMTOL", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMTOLJ", RTLONG, 1, 0.0, {}, nullptr },
    { "DIMTP", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMTSZ", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMTVP", RTREAL, 0, 0.0, {}, nullptr },
    { "DIMTXSTY", kIdType, 0, 0.0, {}, nullptr },
    { "DIMTXT", RTREAL, 0, 0.1, {}, nullptr },
    { "DIMTZIN", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMUPT", RTLONG, 0, 0.0, {}, nullptr },
    { "DIMZIN", RTLONG, 0, 0.0, {}, nullptr },
    { "DWGCODEPAGE", RTLONG, 39, 0.0, {}, nullptr },
    { "DYNINPUT", RTLONG, 1, 0.0, {}, nullptr },
    { "DYNTRACE", RTLONG, 1, 0.0, {}, nullptr },
    { "FILLMODE", RTLONG, 1, 0.0, {}, nullptr },
    { "GETPOINTESTATUS", RTLONG, 0, 0.0, {}, nullptr },
    { "GRIDMODE", RTLONG, 0, 0.0, {}, nullptr },
    { "INSUNITS", RTLONG, 0, 0.0, {}, nullptr },
    { "LASTMOVEPOINT", RTPOINT, 0, 0.0, { 0.0, 0.0, 0.0 }, nullptr },
    { "LASTPOINT", RTPOINT, 0, 0.0, { 0.0, 0.0, 0.0 }, nullptr },
    { "LWDISPLAY", RTLONG, 0, 0.0, {}, nullptr },
    { "LWSCALE", RTREAL, 0, 0.1, {}, nullptr },
    { "ORTHOMODE", RTLONG, 0, 0.0, {}, nullptr },
    { "PDMODE", RTLONG, 0, 0.0, {}, nullptr },
    { "PDSIZE", RTREAL, 0, 0.0, {}, nullptr },
    { "POLARANG", RTREAL, 0, 0.7853981625, {}, nullptr },
    { "SNAPUNIT", RTPOINT, 0, 0.0, { 10.0, 10.0, 0.0 }, nullptr },
    { "UCS00", RTREAL, 0, 1.0, {}, nullptr },
    { "UCS01", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS02", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS03", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS10", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS11", RTREAL, 0, 1.0, {}, nullptr },
    { "UCS12", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS13", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS20", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS21", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS22", RTREAL, 0, 1.0, {}, nullptr },
    { "UCS23", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS30", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS31", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS32", RTREAL, 0, 0.0, {}, nullptr },
    { "UCS33", RTREAL, 0, 1.0, {}, nullptr },
    { "USERI1", RTLONG, 0, 0.0, {}, nullptr },
    { "USERI2", RTLONG, 0, 0.0, {}, nullptr },
    { "USERI3", RTLONG, 0, 0.0, {}, nullptr },
    { "USERI4", RTLONG, 0, 0.0, {}, nullptr },
    { "USERI5", RTLONG, 0, 0.0, {}, nullptr },
    { "USERR1", RTREAL, 0, 0.0, {}, nullptr },
    { "USERR2", RTREAL, 0, 0.0, {}, nullptr },
    { "USERR3", RTREAL, 0, 0.0, {}, nullptr },
    { "USERR4", RTREAL, 0, 0.0, {}, nullptr },
    { "USERR5", RTREAL, 0, 0.0, {}, nullptr },
    { "USERS1", RTSTR, 0, 0.0, {}, "" },
    { "USERS2", RTSTR, 0, 0.0, {}, "" },
    { "USERS3", RTSTR, 0, 0.0, {}, "" },
    { "USERS4", RTSTR, 0, 0.0, {}, "" },
    { "USERS5", RTSTR, 0, 0.0, {}, "" },
    { "WIPEOUTFRAME", RTLONG, 0, 0.0, {}, nullptr },
    { "XCLIPFRAME", RTLONG, 0, 0.0, {}, nullptr },
};

static_assert(sizeof(kDefaults) / sizeof(kDefaults[0]) == 128, "a new table holds 128 variables");

resbuf* makeDefault(const DefaultVariable& variable)
{
    resbuf* node = Kv::tbutNewRb(variable.type);
    switch (variable.type) {
    case RTPOINT:
        std::memcpy(node->value.rpoint, variable.point, sizeof(node->value.rpoint));
        break;
    case RTLONG:
        node->value.rlong = variable.integer;
        break;
    case RTREAL:
        node->value.rreal = variable.real;
        break;
    case RTSTR:
        if (Kv::tbutNewString(variable.text, node->value.rstring) != 0) {
            Kv::tbutRelRb(node);
            return nullptr;
        }
        break;
    default:
        node->value.rlong = 0;
        break;
    }
    return node;
}

const char* const kUcsNames[4][4] = {
    { "UCS00", "UCS01", "UCS02", "UCS03" },
    { "UCS10", "UCS11", "UCS12", "UCS13" },
    { "UCS20", "UCS21", "UCS22", "UCS23" },
    { "UCS30", "UCS31", "UCS32", "UCS33" },
};

} // namespace

KvDabebaseSystemVariable::KvDabebaseSystemVariable(TbDbDatabase* database)
    : insbase(0, 0, 0)
    , database(database)
    , osmode(ArxData::Instance()->defaultObjectSnap)
{
    cecolor.setColorIndex(7);
    for (const DefaultVariable& variable : kDefaults) {
        if (resbuf* node = makeDefault(variable))
            variables.emplace(KvStringA(variable.name), node);
    }
}

KvDabebaseSystemVariable::~KvDabebaseSystemVariable()
{
    for (auto& entry : variables)
        Kv::tbutRelRb(entry.second);
}

const resbuf* KvDabebaseSystemVariable::GetSysVar(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    auto found = variables.find(KvStringA(name));
    return found != variables.end() ? found->second : nullptr;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, bool& out) const
{
    int64_t value = 0;
    if (!readInteger(name, value))
        return false;
    out = value != 0;
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, int& out) const
{
    int64_t value = 0;
    if (!readInteger(name, value))
        return false;
    out = static_cast<int>(value);
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, long& out) const
{
    int64_t value = 0;
    if (!readInteger(name, value))
        return false;
    out = static_cast<long>(value);
    return true;
}

bool KvDabebaseSystemVariable::readInteger(const char* name, int64_t& out) const
{
    const resbuf* node = GetSysVar(name);
    if (node == nullptr)
        return false;
    const int kind = Kv::DXFToType(node->restype);
    if (kind != RTLONG && kind != RTSHORT)
        return false;
    out = kind == RTSHORT ? node->value.rint : node->value.rlong;
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, double& out) const
{
    const resbuf* node = GetSysVar(name);
    if (node == nullptr || Kv::DXFToType(node->restype) != RTREAL)
        return false;
    out = node->value.rreal;
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, TbGePoint3d& out) const
{
    const resbuf* node = GetSysVar(name);
    const int kind = node != nullptr ? Kv::DXFToType(node->restype) : RTNONE;
    if (kind != RT3DPOINT && kind != RTPOINT)
        return false;
    out = TbGePoint3d(node->value.rpoint[0], node->value.rpoint[1], node->value.rpoint[2]);
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, TbGePoint2d& out) const
{
    const resbuf* node = GetSysVar(name);
    const int kind = node != nullptr ? Kv::DXFToType(node->restype) : RTNONE;
    if (kind != RT3DPOINT && kind != RTPOINT)
        return false;
    out = TbGePoint2d(node->value.rpoint[0], node->value.rpoint[1]);
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, KvStringA& out) const
{
    const resbuf* node = GetSysVar(name);
    if (node == nullptr || Kv::DXFToType(node->restype) != RTSTR)
        return false;
    out = node->value.rstring != nullptr ? node->value.rstring : "";
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, TbDbHardPointerId& out) const
{
    TbDbObjectId id;
    if (!GetSysVar(name, id))
        return false;
    out = id;
    return true;
}

bool KvDabebaseSystemVariable::GetSysVar(const char* name, TbDbObjectId& out) const
{
    const resbuf* node = GetSysVar(name);
    if (node == nullptr || node->restype != kIdType)
        return false;
    out.setFromOldId(node->value.rlong);
    return true;
}

const char* KvDabebaseSystemVariable::GetStringSysVar(const char* name) const
{
    const resbuf* node = GetSysVar(name);
    return node != nullptr && Kv::DXFToType(node->restype) == RTSTR ? node->value.rstring : nullptr;
}

TbDbObjectId KvDabebaseSystemVariable::GetCurViewportId() const
{
    return TbDbLayoutImp::GetActiveViewportId(currentLayoutId);
}

int KvDabebaseSystemVariable::GetCodePage() const
{
    int codePage = 39;
    return GetSysVar(kDWGCODEPAGE, codePage) ? codePage : 39;
}

const TbGeMatrix3d& KvDabebaseSystemVariable::getUcsMatrix()
{
    if (ucsMatrixStale)
        synchUcsMatrix();
    return ucsMatrix;
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, const resbuf* value, bool fire)
{
    if (name == nullptr || value == nullptr)
        return false;
    auto found = variables.find(KvStringA(name));
    if (found == variables.end()) {
        if (!autoCreateSysVar)
            return false;
        resbuf* copy = Kv::DuplicateResBufNode(value);
        if (copy == nullptr)
            return false;
        variables.emplace(KvStringA(name), copy);
        return true;
    }
    bool copied = false;
    if (fire) {
        FireHeaderSysVarWillChange(name, true);
        copied = Kv::CopyResBufNode(value, found->second);
        if (fireEvents)
            database->GetInteriorData()->FireHeaderSysVarChanged(name, copied);
    } else {
        copied = Kv::CopyResBufNode(value, found->second);
    }
    if (std::strcmp(name, kUCS00) == 0)
        ucsMatrixStale = true;
    return copied;
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, long value, bool fire)
{
    resbuf node {};
    node.restype = RTLONG;
    node.value.rlong = value;
    return SetSysVar(name, &node, fire);
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, const TbGePoint3d& value, bool fire)
{
    resbuf node {};
    node.restype = RTPOINT;
    node.value.rpoint[0] = value.x;
    node.value.rpoint[1] = value.y;
    node.value.rpoint[2] = value.z;
    return SetSysVar(name, &node, fire);
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, const TbGePoint2d& value, bool fire)
{
    return SetSysVar(name, TbGePoint3d(value.x, value.y, 0.0), fire);
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, const char* value)
{
    resbuf* node = Kv::tbutNewRb(RTSTR);
    Kv::tbutNewString(value != nullptr ? value : "", node->value.rstring);
    const bool stored = SetSysVar(name, node, true);
    Kv::tbutRelRb(node);
    return stored;
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, double value)
{
    resbuf node {};
    node.restype = RTREAL;
    node.value.rreal = value;
    return SetSysVar(name, &node, true);
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, int value)
{
    return SetSysVar(name, static_cast<long>(value), true);
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, bool value)
{
    return SetSysVar(name, value ? 1L : 0L, true);
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, const TbDbHardPointerId& value)
{
    return SetSysVar(name, static_cast<const TbDbObjectId&>(value));
}

bool KvDabebaseSystemVariable::SetSysVar(const char* name, const TbDbObjectId& value)
{
    resbuf node {};
    node.restype = kIdType;
    node.value.rlong = value.asOldId();
    return SetSysVar(name, &node, true);
}

bool KvDabebaseSystemVariable::setUcsMatrix(const TbGeMatrix3d& matrix)
{
    if (fireEvents) {
        database->GetInteriorData()->FireHeaderSysVarWillChange(kUCS);
        ucsMatrix = matrix;
        if (fireEvents)
            database->GetInteriorData()->FireHeaderSysVarChanged(kUCS, true);
    } else {
        ucsMatrix = matrix;
    }
    // The elements are stored without reaching the reactors: the whole matrix was announced.
    KvDabebaseSystemVariableNoFireEvent quiet(this);
    bool stored = false;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            stored = SetSysVar(kUcsNames[row][column], ucsMatrix.entry[row][column]);
    }
    ucsMatrixStale = false;
    return stored;
}

void KvDabebaseSystemVariable::SetCurColor(TbCmColor colour)
{
    recordUndo("CECOLOR");
    if (!fireEvents) {
        cecolor = colour;
        return;
    }
    database->GetInteriorData()->FireHeaderSysVarWillChange("CECOLOR");
    cecolor = colour;
    if (fireEvents)
        database->GetInteriorData()->FireHeaderSysVarChanged("CECOLOR", true);
}

void KvDabebaseSystemVariable::recordUndo(const char* name)
{
    TbDbDatabaseImp* imp = database != nullptr ? database->GetInteriorData() : nullptr;
    KvUndo* undo = imp != nullptr ? imp->undoController() : nullptr;
    if (undo == nullptr || !undo->isRecording() || name == nullptr)
        return;
    KvStringA upper(name);
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Points picked while drawing are no change of the drawing.
    if (upper == "LASTPOINT" || upper == "GETPOINTESTATUS" || upper == "LASTMOVEPOINT")
        return;
    resbuf* node = Kv::tbutNewRb(RTLONG);
    if (CKvSysVar::tbedGetVar(upper.c_str(), node, database) == RTNORM) {
        TbDbObjectPointer<TbDbSysVarUndoObject> holder(imp->sysVarUndoObjectId(), TbDb::kForWrite);
        if (holder.openStatus() == Kcad::eOk) {
            holder->SetVar(KvStringA(name), node);
            holder->createUndoData();
        }
    }
    Kv::tbutRelRb(node);
}

bool KvDabebaseSystemVariable::FireHeaderSysVarWillChange(const char* name, bool recordUndo)
{
    if (recordUndo)
        this->recordUndo(name);
    if (!fireEvents)
        return true;
    return database->GetInteriorData()->FireHeaderSysVarWillChange(name);
}

bool KvDabebaseSystemVariable::FireHeaderSysVarChanged(const char* name, bool success)
{
    if (!fireEvents)
        return true;
    return database->GetInteriorData()->FireHeaderSysVarChanged(name, success);
}

void KvDabebaseSystemVariable::synchUcsMatrix()
{
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double value = 0.0;
            if (GetSysVar(kUcsNames[row][column], value))
                ucsMatrix.entry[row][column] = value;
        }
    }
    ucsMatrixStale = false;
}

int KvDabebaseSystemVariable::dwgOutFields(TbDbDwgFiler* filer) const
{
    filer->writeObjectId(clayer);
    filer->writeObjectId(celtype);
    filer->writeObjectId(textstyle);
    filer->writeColor(cecolor);
    filer->writeInt16(static_cast<short>(celweight));
    filer->writeReal(ltscale);
    filer->writeReal(celtscale);
    filer->writePoint3d(insbase);
    filer->writeLong(static_cast<long>(osmode));
    filer->writeInt(0);
    return 0;
}

int KvDabebaseSystemVariable::dwgInFields(TbDbDwgFiler* filer)
{
    TbDbObjectId* const ids[] = { &clayer, &celtype, &textstyle };
    for (TbDbObjectId* field : ids) {
        TbDbObjectId id;
        filer->readObjectId(id);
        if (!id.isNull())
            *field = id;
    }
    filer->readColor(cecolor);
    short weight = 0;
    filer->readInt16(&weight);
    celweight = weight;
    filer->readReal(&ltscale);
    filer->readReal(&celtscale);
    filer->readPoint3d(&insbase);
    long mode = 0;
    filer->readLong(&mode);
    osmode = mode;
    int unused = 0;
    filer->readInt(&unused);
    return 0;
}

resbuf* KvDabebaseSystemVariable::GetInnerExData() const
{
    resbuf* head = nullptr;
    resbuf* tail = nullptr;
    for (const auto& [name, value] : variables) {
        resbuf* copy = Kv::DuplicateResBufNode(value);
        if (copy == nullptr)
            continue;
        resbuf* nameNode = Kv::tbutNewRb(kNameCode);
        Kv::tbutNewString(name.c_str(), nameNode->value.rstring);
        nameNode->next = copy;
        if (tail != nullptr)
            tail->next = nameNode;
        else
            head = nameNode;
        tail = copy;
    }
    return head;
}

void KvDabebaseSystemVariable::SetInnerExData(const resbuf* chain)
{
    KvDabebaseSystemVariableAutoCreateSysVar create(this);
    for (const resbuf* pair = chain; pair != nullptr; pair = pair->next->next) {
        // A pair is a named 1000 node followed by its value; anything else ends the chain early.
        if (pair->restype != kNameCode || pair->next == nullptr || pair->value.rstring == nullptr)
            return;
        if (std::strcmp(pair->value.rstring, "GETPOINTESTATUS") != 0)
            SetSysVar(pair->value.rstring, pair->next, false);
    }
    synchUcsMatrix();
    repairDimStyle();
}

void KvDabebaseSystemVariable::repairDimStyle()
{
    TbDbObjectId style;
    if (GetSysVar(kDIMSTYLE, style) && !style.isNull())
        return;
    TbDbSymbolTablePointer<TbDbDimStyleTable> table(database, TbDb::kForRead);
    if (table.openStatus() != Kcad::eOk)
        return;
    TbDbObjectId standard;
    if (table->getAt("Standard", standard) == Kcad::eOk)
        SetSysVar(kDIMSTYLE, standard);
}

KvDabebaseSystemVariableNoFireEvent::KvDabebaseSystemVariableNoFireEvent(KvDabebaseSystemVariable* table)
    : m_table(table)
    , m_saved(table->fireEvents)
{
    table->fireEvents = false;
}

KvDabebaseSystemVariableNoFireEvent::~KvDabebaseSystemVariableNoFireEvent()
{
    m_table->fireEvents = m_saved;
}

KvDabebaseSystemVariableAutoCreateSysVar::KvDabebaseSystemVariableAutoCreateSysVar(KvDabebaseSystemVariable* table)
    : m_table(table)
    , m_saved(table->autoCreateSysVar)
{
    table->autoCreateSysVar = true;
}

KvDabebaseSystemVariableAutoCreateSysVar::~KvDabebaseSystemVariableAutoCreateSysVar()
{
    m_table->autoCreateSysVar = m_saved;
}
