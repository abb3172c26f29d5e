#include "database/core/CKvSysVar.h"

#include "database/core/KvArx.h"
#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/KvTbut.h"
#include "database/core/KvToolFunctions.h"
#include "database/core/TbCmColor.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDictionary.h"
#include "database/core/TbDbHostApplicationServices.h"
#include "database/core/TbDbObjectPointer.h"
#include "database/core/resbuf.h"
#include "database/curves/TbDbPolyline.h"
#include "database/curves/TbDbPolylineImp.h"
#include "database/entities/TbDbCurve.h"
#include "database/tables/TbDbLayerTable.h"
#include "database/tables/TbDbLayout.h"
#include "database/tables/TbDbLinetypeTable.h"
#include "database/tables/TbDbSymbolTablePointer.h"
#include "database/tables/TbDbTextStyleTable.h"
#include "geometry/facade/TbGeVector3d.h"

#include <cctype>
#include <cstring>

namespace {

KvStringA upperCase(const char* name)
{
    KvStringA upper(name != nullptr ? name : "");
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

TbDbDatabase* resolve(TbDbDatabase* db)
{
    return db != nullptr ? db : Kv::tbdbCurDwg();
}

// Puts a new text into out (type 5005), owned by the caller with the node.
bool putText(resbuf* out, const char* text)
{
    out->restype = RTSTR;
    out->value.rstring = nullptr;
    return Kv::tbutNewString(text != nullptr ? text : "", out->value.rstring) == 0;
}

// The name of the record id names, opened for read as a T.
template <class T> bool putRecordName(resbuf* out, TbDbObjectId id)
{
    TbDbObjectPointer<T> record(id, TbDb::kForRead);
    if (record.openStatus() != Kcad::eOk)
        return false;
    const char* name = nullptr;
    if (record->getName(name) != Kcad::eOk)
        return false;
    return putText(out, name);
}

// The id of the record of kind T named by a text value; null when there is none.
template <class T> TbDbObjectId recordNamed(const resbuf* value, TbDbDatabase* db)
{
    if (value->restype != RTSTR || value->value.rstring == nullptr)
        return TbDbObjectId::kNull;
    TbDbSymbolTableRecordPointer<T> record(value->value.rstring, db);
    return record.openStatus() == Kcad::eOk ? record->objectId() : TbDbObjectId::kNull;
}

// Stores a member-held value of the table around its announcements, recording undo.
template <class Store> void announced(KvDabebaseSystemVariable* table, const char* name, Store store)
{
    table->FireHeaderSysVarWillChange(name, true);
    store();
    table->FireHeaderSysVarChanged(name, true);
}

int getVar(const KvStringA& name, resbuf* out, TbDbDatabase* db)
{
    KvDabebaseSystemVariable* table = db->GetInteriorData()->SysVar();
    if (name == "CELTSCALE") {
        out->restype = RTREAL;
        out->value.rreal = db->celtscale();
    } else if (name == "CELTYPE") {
        if (!putRecordName<TbDbLinetypeTableRecord>(out, db->celtype()))
            return RTERROR;
    } else if (name == "TEXTSTYLE") {
        if (!putRecordName<TbDbTextStyleTableRecord>(out, db->textstyle()))
            return RTERROR;
    } else if (name == "CLAYOUTNAME") {
        TbDbObjectPointer<TbDbLayout> layout(table->currentLayoutId, TbDb::kForRead);
        if (layout.openStatus() != Kcad::eOk)
            return RTERROR;
        KvStringA layoutName;
        layout->getLayoutName(layoutName);
        if (!putText(out, layoutName.c_str()))
            return RTERROR;
    } else if (name == "CLAYER") {
        if (!putRecordName<TbDbLayerTableRecord>(out, db->clayer()))
            return RTERROR;
    } else if (name == "OSMODE") {
        out->restype = RTLONG;
        out->value.rlong = table->osmode;
    } else if (name == "CECOLOR") {
        out->restype = RTLONG;
        out->value.rlong = static_cast<int64_t>(db->cecolor().value);
    } else if (name == "CELWEIGHT") {
        out->restype = RTLONG;
        out->value.rlong = table->celweight;
    } else if (name == "LTSCALE") {
        out->restype = RTREAL;
        out->value.rreal = table->ltscale;
    } else if (name == "INSBASE") {
        out->restype = RT3DPOINT;
        out->value.rpoint[0] = table->insbase.x;
        out->value.rpoint[1] = table->insbase.y;
        out->value.rpoint[2] = table->insbase.z;
    } else {
        const resbuf* stored = table->GetSysVar(name.c_str());
        if (stored == nullptr || !Kv::SetResBufNode(stored, out))
            return RTERROR;
    }
    return RTNORM;
}

int setVar(const KvStringA& name, const resbuf* value, TbDbDatabase* db)
{
    KvDabebaseSystemVariable* table = db->GetInteriorData()->SysVar();
    const int type = value->restype;
    if (name == "CELTSCALE") {
        if (type != RTREAL)
            return RTERROR;
        return db->setCeltscale(value->value.rreal) == Kcad::eOk ? RTNORM : RTERROR;
    }
    if (name == "CELTYPE") {
        const TbDbObjectId id = recordNamed<TbDbLinetypeTableRecord>(value, db);
        return id.isValid() && db->setCeltype(id) == Kcad::eOk ? RTNORM : RTERROR;
    }
    if (name == "TEXTSTYLE") {
        const TbDbObjectId id = recordNamed<TbDbTextStyleTableRecord>(value, db);
        return id.isValid() && db->setTextstyle(id) == Kcad::eOk ? RTNORM : RTERROR;
    }
    if (name == "CLAYOUTNAME") {
        if (type != RTSTR || value->value.rstring == nullptr)
            return RTERROR;
        TbDbObjectPointer<TbDbDictionary> layouts(db->layoutDictionaryId(), TbDb::kForRead);
        TbDbObjectId id;
        if (layouts.openStatus() != Kcad::eOk || layouts->getAt(value->value.rstring, id) != Kcad::eOk)
            return RTERROR;
        // Stored directly: no announcement, no undo record.
        table->currentLayoutId = id;
        return RTNORM;
    }
    if (name == "CLAYER") {
        const TbDbObjectId id = recordNamed<TbDbLayerTableRecord>(value, db);
        return id.isValid() && db->setClayer(id) == Kcad::eOk ? RTNORM : RTERROR;
    }
    if (name == "OSMODE") {
        if (type != RTLONG)
            return RTERROR;
        announced(table, "OSMODE", [&] { table->osmode = value->value.rlong; });
        return RTNORM;
    }
    if (name == "CECOLOR") {
        TbCmColor colour;
        if (type == RTLONG) {
            colour.value = static_cast<uint32_t>(value->value.rlong);
        } else if (type == RTSHORT) {
            colour.value = 0x03000000;
            colour.setColorIndex(static_cast<uint16_t>(value->value.rint));
        } else {
            return RTERROR;
        }
        colour.alpha = 255;
        return db->setCecolor(colour) == Kcad::eOk ? RTNORM : RTERROR;
    }
    if (name == "CELWEIGHT") {
        if (type != RTLONG)
            return RTERROR;
        announced(table, "CELWEIGHT", [&] { table->celweight = static_cast<int32_t>(value->value.rlong); });
        return RTNORM;
    }
    if (name == "LTSCALE") {
        if (type != RTREAL)
            return RTERROR;
        announced(table, "LTSCALE", [&] { table->ltscale = value->value.rreal; });
        return RTNORM;
    }
    if (name == "INSBASE") {
        if (type != RT3DPOINT && type != RTPOINT)
            return RTERROR;
        // Stored directly: no announcement, no undo record.
        table->insbase = TbGePoint3d(value->value.rpoint[0], value->value.rpoint[1], value->value.rpoint[2]);
        return RTNORM;
    }
    return table->SetSysVar(name.c_str(), value, true) ? RTNORM : RTERROR;
}

} // namespace

int CKvSysVar::tbedGetVar(const char* name, resbuf* out, TbDbDatabase* db)
{
    if (out == nullptr)
        return RTERROR;
    out->restype = RTSHORT;
    out->value.rint = 0;
    db = resolve(db);
    if (db == nullptr)
        return RTERROR;
    return getVar(upperCase(name), out, db);
}

int CKvSysVar::tbedSetVar(const char* name, const resbuf* value, TbDbDatabase* db)
{
    if (value == nullptr)
        return RTERROR;
    db = resolve(db);
    if (db == nullptr)
        return RTERROR;
    return setVar(upperCase(name), value, db);
}

int Kv::tbedGetVar(const char* name, resbuf* out, TbDbDatabase* db)
{
    return CKvSysVar::tbedGetVar(name, out, db);
}

int Kv::tbedSetVar(const char* name, const resbuf* value, TbDbDatabase* db)
{
    return CKvSysVar::tbedSetVar(name, value, db);
}

TbDbDatabase* Kv::tbdbCurDwg()
{
    TbDbHostApplicationServices* services = Kv::tbdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

void Kv::tbutPolar(const double* pt, double angle, double dist, double* out)
{
    TbGeVector3d step(dist, 0.0, 0.0);
    step.rotateBy(angle, TbGeVector3d::kZAxis);
    const double x = pt[0] + step.x;
    const double y = pt[1] + step.y;
    const double z = pt[2];
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

Kcad::ErrorStatus Kv::getSplitCurvesSupportZValue(
    TbDbCurve* curve, const TbArray<double>& params, TbArray<void*>& curves)
{
    if (curve == nullptr)
        return Kcad::eInvalidInput;
    if (curve->isKindOf(TbDbPolyline::desc()))
        return static_cast<TbDbPolyline*>(curve)->polylineImp()->getSplitCurves(params, curves, true);
    return curve->getSplitCurves(params, curves);
}

Kcad::ErrorStatus Kv::getSplitCurvesSupportZValue(
    TbDbCurve* curve, const TbArray<TbGePoint3d>& points, TbArray<void*>& curves)
{
    if (curve == nullptr)
        return Kcad::eInvalidInput;
    if (curve->isKindOf(TbDbPolyline::desc()))
        return static_cast<TbDbPolyline*>(curve)->polylineImp()->getSplitCurves(points, curves, true);
    return curve->getSplitCurves(points, curves);
}

Kcad::ErrorStatus Kv::getOffsetCurvesExSupportZValue(
    TbDbCurve* curve, double dist, TbArray<void*>& curves, TbGePoint3d point)
{
    if (curve == nullptr)
        return Kcad::eInvalidInput;
    if (curve->isKindOf(TbDbPolyline::desc()))
        return static_cast<TbDbPolyline*>(curve)->polylineImp()->getOffsetCurvesEx(dist, curves, point, false, true);
    return curve->getOffsetCurvesEx(dist, curves, point);
}
