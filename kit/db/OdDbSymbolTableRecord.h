#pragma once

#include "kit/db/OdDbObject.h"

// Base of the records of the nine symbol tables: a name, looked up by the table ignoring case, and
// the flags of symbols that come from an external reference.
class OdDbSymbolTableRecord : public OdDbObject {
    KV_RX_DECLARE_MEMBERS(OdDbSymbolTableRecord)

public:
    OdString getName() const { return m_name; }
    // A name the symbol rules refuse throws OdError(eInvalidSymbolTableName); the name of another
    // record of the same table throws OdError(eDuplicateRecordName). While the database is loading
    // any name is taken.
    virtual void setName(const OdString& name);

    // Symbols of an external reference: the name holds a vertical bar ("XREF|NAME").
    bool isDependent() const { return m_name.find(L'|') > 0; }
    bool isResolved() const { return (m_flags & kResolved) != 0; }
    void setIsResolved(bool resolved);
    // Referenced by something in the drawing (a flag drawing files keep).
    bool isReferenced() const { return (m_flags & kReferenced) != 0; }
    void setIsReferenced(bool referenced);
    // The block of the external reference a dependent symbol comes from.
    OdDbObjectId xrefBlockId() const { return OdDbObjectId(m_xrefBlock); }
    void setXrefBlockId(OdDbObjectId blockId) { m_xrefBlock = blockId; }

    void dxfOutFields(OdDbDxfFiler* filer) const override;
    OdResult dxfInFields(OdDbDxfFiler* filer) override;

protected:
    OdDbSymbolTableRecord() = default;
    // Sets the name without any check (reading a file); a record in a table stays found by it.
    void setNameRaw(const OdString& name);
    // The DXF name (2) and flag word (70) of the record: the record's own flags in the low bits,
    // with the bits of dependent (16), resolved (32) and referenced (64) symbols added.
    void dxfOutNameAndFlags(OdDbDxfFiler* filer, OdInt16 ownFlags) const;
    // Takes a flag word read from DXF: keeps resolved and referenced, answers the record's own bits.
    OdInt16 dxfInFlags(OdInt16 flags);

private:
    friend class OdDbSymbolTable;
    enum Flags : OdUInt8 { kResolved = 1, kReferenced = 2 };

    OdString m_name;
    OdDbStub* m_xrefBlock = nullptr;
    OdUInt8 m_flags = 0;
};

typedef OdSmartPtr<OdDbSymbolTableRecord> OdDbSymbolTableRecordPtr;
