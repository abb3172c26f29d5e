#pragma once

#include "database/core/TbDbObject.h"
#include "foundation/KvStringA.h"

struct resbuf;

// The object of a database that holds the old value of one system variable for undo: the
// variable's name and one value node (owned). Files them after the object base's fields.
class TbDbSysVarUndoObject : public TbDbObject {
    TB_DECLARE_MEMBERS(TbDbSysVarUndoObject)

public:
    TbDbSysVarUndoObject();
    ~TbDbSysVarUndoObject() override;

    // Writes the name, then the value's type code (5017 for none) and its value by kind.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Reads what dwgOutFields writes; a type code that does not fit a value node gives no value.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;

    // When the object closes after a change, with a name and a value held, the value is set
    // again in the object's database (undo restores the old value this way); the close that ends
    // createUndoData applies nothing.
    void objectClose(const TbDbObject* object) override;

    // Holds name and a copy of value (the previous value is released).
    void SetVar(KvStringA name, resbuf* value);
    // Takes the undo snapshot of what SetVar holds, then empties the object; its next close
    // applies nothing.
    void createUndoData();
    // Hands out the name and the value (owned by the caller), leaving the object empty.
    resbuf* TakeVar(KvStringA& name);

    const KvStringA& name() const { return m_name; }
    const resbuf* value() const { return m_value; }
    bool applyOnClose() const { return m_applyOnClose; }

private:
    KvStringA m_name;
    resbuf* m_value = nullptr;
    bool m_applyOnClose = true;
};

// A new undo object (applying its value on close).
TbRxObject* makeTbDbSysVarUndoObject();
