#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/tables/TbDbSymbolTableRecordImp.h"

#include <cstdint>

class TbDbLayerTable;
class TbDbLayerTableRecord;

// Implementation of TbDbLayerTableRecord. Besides the stored properties it keeps three display
// values (colour word with the alpha in its top byte, display lineweight, shown flag) that the
// setters keep up to date; the display holds their addresses for the record's whole life.
class TbDbLayerTableRecordImp : public TbDbSymbolTableRecordImp {
public:
    enum Status : uint8_t {
        kFrozen = 0x01,
        kOff = 0x02,
        kLocked = 0x04,
    };

    explicit TbDbLayerTableRecordImp(TbDbLayerTableRecord* record);
    ~TbDbLayerTableRecordImp() override;

    // The status byte, sign-extended.
    int getStatus() const { return static_cast<int8_t>(m_status); }
    // Takes the frozen, off and locked bits from status (other stored bits stay); shown follows off.
    void setStatus(unsigned status);
    bool getStatusBit(uint8_t bit) const { return (m_status & bit) != 0; }
    void setStatusBit(uint8_t bit, bool on);
    const TbCmColor& color() const { return m_color; }
    // A by-layer or by-block colour becomes colour index 7.
    void setColor(const TbCmColor& colour);
    TbDb::LineWeight lineWeight() const { return static_cast<TbDb::LineWeight>(m_lineWeight); }
    // The display lineweight is 0 for the by-layer, by-block and default values.
    void setLineWeight(TbDb::LineWeight weight);
    TbDbObjectId linetypeObjectId() const { return m_linetype; }
    void setLinetypeObjectId(TbDbObjectId linetype) { m_linetype = linetype; }
    bool isPlottable() const { return m_plottable; }
    void setIsPlottable(bool plottable) { m_plottable = plottable; }
    const char* descriptionConst() const { return m_description.c_str(); }
    // A null text stores an empty description.
    void setDescription(const char* text) { m_description = text != nullptr ? text : ""; }

    // The addresses of the display values, fixed for the record's life.
    const uint32_t* GetColor() const { return &m_displayColor; }
    const int32_t* GetLineWeight() const { return &m_displayLineWeight; }
    const int32_t* GetIsShow() const { return &m_shown; }

    // A compact form of the layer's own fields (status byte, colour, 16-bit lineweight, the
    // linetype for filers other than the web drawing file's, description); the record's filing
    // does not use it. 0.
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const;
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer);

private:
    uint8_t m_status = 0;
    TbCmColor m_color;
    int32_t m_lineWeight = 0;
    TbDbObjectId m_linetype;
    KvStringA m_description;
    bool m_plottable = true;
    uint32_t m_displayColor = 0;
    int32_t m_displayLineWeight = 0;
    int32_t m_shown = 1;
};

// One layer of a drawing, kept in the layer table.
class TbDbLayerTableRecord : public TbDbSymbolTableRecord {
    TB_DECLARE_MEMBERS(TbDbLayerTableRecord)

public:
    using TableType = TbDbLayerTable;

    TbDbLayerTableRecord();
    ~TbDbLayerTableRecord() override;

    bool isFrozen() const;
    // The frozen bit of the layer of id, read without the open protocol (for drawing passes);
    // false when id names no layer.
    static bool isFrozenWithoutOpen(TbDbObjectId id);
    Kcad::ErrorStatus setIsFrozen(bool frozen);
    bool isOff() const;
    void setIsOff(bool off);
    bool isLocked() const;
    void setIsLocked(bool locked);
    TbCmColor color() const;
    void setColor(const TbCmColor& colour);
    TbDbObjectId linetypeObjectId() const;
    void setLinetypeObjectId(TbDbObjectId linetype);
    TbDb::LineWeight lineWeight() const;
    Kcad::ErrorStatus setLineWeight(TbDb::LineWeight weight);
    bool isPlottable() const;
    Kcad::ErrorStatus setIsPlottable(bool plottable);

    // After the base record's fields: status (long), colour, lineweight (long), the linetype (only
    // for filers other than the web drawing file's), plottable (int), description.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;
    // Closing a changed layer marks the database's layers changed.
    void OnObjectCloseEvent() override;

    TbDbLayerTableRecordImp* layerImp() const;
};

TbRxObject* makeTbDbLayerTableRecord();
