#pragma once

#include "kit/db/OdDbBlockReference.h"

// A block reference repeated in rows and columns.
class OdDbMInsertBlock : public OdDbBlockReference {
    KV_RX_DECLARE_MEMBERS(OdDbMInsertBlock)

public:
    OdUInt16 columns() const { return m_columns; }
    void setColumns(OdUInt16 columns) { m_columns = columns; }
    OdUInt16 rows() const { return m_rows; }
    void setRows(OdUInt16 rows) { m_rows = rows; }
    double columnSpacing() const { return m_columnSpacing; }
    void setColumnSpacing(double spacing) { m_columnSpacing = spacing; }
    double rowSpacing() const { return m_rowSpacing; }
    void setRowSpacing(double spacing) { m_rowSpacing = spacing; }

    // The groups of the rows and columns, within the block reference's subclass.
    static std::span<const OdDbDxfField<OdDbMInsertBlock>> dxfFields();

protected:
    bool subWorldDraw(OdGiWorldDraw* worldDraw) const override;
    OdDbMInsertBlock() = default;

private:
    double m_columnSpacing = 0.0;
    double m_rowSpacing = 0.0;
    OdUInt16 m_columns = 1;
    OdUInt16 m_rows = 1;
};

typedef OdSmartPtr<OdDbMInsertBlock> OdDbMInsertBlockPtr;
