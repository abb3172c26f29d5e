#pragma once

#include "kit/db/OdDbHeaderVarKinds.h"
#include "kit/db/OdDbSymbolTableRecord.h"

struct OdDbDimStyleValues;

// A dimension style: every dimension variable of OdDbDimVars.h by its getter and setter (dimasz,
// setDimasz, ...). A new record holds the English defaults; a setter given a value out of range
// throws OdError(eOutOfRange) unless the database is loading.
class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord {
    KV_RX_DECLARE_MEMBERS(OdDbDimStyleTableRecord)

public:
    ~OdDbDimStyleTableRecord() override;

#define KV_DV(NAME, GETTER, SETTER, KIND, HEADERDXF, RECORDDXF, ENGLISH, METRIC, CHECK)                                \
    KvHvT_##KIND GETTER() const;                                                                                       \
    void SETTER(KvHvA_##KIND value);
#include "kit/db/OdDbDimVars.h"
#undef KV_DV

    // Arrow blocks by name: the block of that name in the record's database, made (empty) when
    // missing; "" and "." clear the arrow (closed filled). OdError eNoDatabase outside a database.
    void setDimblk(const OdString& name);
    void setDimblk1(const OdString& name);
    void setDimblk2(const OdString& name);
    void setDimldrblk(const OdString& name);
    // The name of an arrow block ("" when none).
    OdString getDimblk() const;
    OdString getDimblk1() const;
    OdString getDimblk2() const;
    OdString getDimldrblk() const;

    // Sets every variable to the English or metric default.
    void setDefaults(OdDb::MeasurementValue measurement);

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbDimStyleTableRecord();

private:
    std::unique_ptr<OdDbDimStyleValues> m_values;
};

typedef OdSmartPtr<OdDbDimStyleTableRecord> OdDbDimStyleTableRecordPtr;
