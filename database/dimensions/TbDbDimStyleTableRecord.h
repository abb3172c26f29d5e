#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/tables/TbDbSymbolTableRecordImp.h"

#include <string>

class TbDbDimStyleTable;
class TbDbDimStyleTableRecord;

// The value types of the kinds of TbDbDimVars.h.
using TbDimVarT_REAL = double;
using TbDimVarT_FLAG = bool;
using TbDimVarT_INT = int;
using TbDimVarT_LW = TbDb::LineWeight;
using TbDimVarT_COLOR = TbCmColor;
using TbDimVarT_BLOCK = TbDbObjectId;
using TbDimVarT_TXSTY = TbDbObjectId;
using TbDimVarT_LTYPE = TbDbObjectId;
using TbDimVarT_TEXT = std::string;
using TbDimVarT_SEP = char;

// Implementation of TbDbDimStyleTableRecord: one field per dimension variable of TbDbDimVars.h with
// the default of its row, the two derived fit and unit settings, and the arrow blocks by name (kept
// apart from the arrow block ids: setting one form never changes the other).
class TbDbDimStyleTableRecordImp : public TbDbSymbolTableRecordImp {
public:
    explicit TbDbDimStyleTableRecordImp(TbDbDimStyleTableRecord* record);
    ~TbDbDimStyleTableRecordImp() override;

    virtual TbDbObjectId dimtxsty() const { return m_dimtxsty; }
    virtual void setDimtxsty(TbDbObjectId style) { m_dimtxsty = style; }
    // Copies the variables the record holds from the database's system variables: so far the
    // dimension text style (DIMTXSTY).
    void ReadSysVar(TbDbDatabase* database);

#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT) TbDimVarT_##KIND m_##NAME = DEFAULT;
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    int m_dimfit = 3;
    int m_dimunit = 2;
    std::string m_dimblkName;
    std::string m_dimblk1Name;
    std::string m_dimblk2Name;
    std::string m_dimldrblkName;
};

// A named set of dimension variables, kept in the dimension-style table. A new record holds the
// built-in default of every variable. Getters and setters are named after the variables
// (TbDbDimVars.h); every setter stores its value unchecked and answers 0.
class TbDbDimStyleTableRecord : public TbDbSymbolTableRecord {
    TB_DECLARE_MEMBERS(TbDbDimStyleTableRecord)

public:
    using TableType = TbDbDimStyleTable;

    TbDbDimStyleTableRecord();
    ~TbDbDimStyleTableRecord() override;

#define TB_DIMVAR_DECL(NAME, SETTER, TYPE, ARG)                                                                        \
    virtual TYPE NAME() const;                                                                                         \
    virtual Kcad::ErrorStatus SETTER(ARG value);
#define TB_DIMVAR_REAL(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, double, double)
#define TB_DIMVAR_FLAG(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, bool, bool)
#define TB_DIMVAR_INT(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, int, int)
#define TB_DIMVAR_LW(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, TbDb::LineWeight, TbDb::LineWeight)
#define TB_DIMVAR_COLOR(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, TbCmColor, const TbCmColor&)
#define TB_DIMVAR_BLOCK(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, TbDbObjectId, TbDbObjectId)
#define TB_DIMVAR_TXSTY(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, TbDbObjectId, TbDbObjectId)
#define TB_DIMVAR_LTYPE(NAME, SETTER) TB_DIMVAR_DECL(NAME, SETTER, TbDbObjectId, TbDbObjectId)
#define TB_DIMVAR_TEXT(NAME, SETTER)
#define TB_DIMVAR_SEP(NAME, SETTER)
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT) TB_DIMVAR_##KIND(NAME, SETTER)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
#undef TB_DIMVAR_REAL
#undef TB_DIMVAR_FLAG
#undef TB_DIMVAR_INT
#undef TB_DIMVAR_LW
#undef TB_DIMVAR_COLOR
#undef TB_DIMVAR_BLOCK
#undef TB_DIMVAR_TXSTY
#undef TB_DIMVAR_LTYPE
#undef TB_DIMVAR_TEXT
#undef TB_DIMVAR_SEP
#undef TB_DIMVAR_DECL

    // The two texts (a null text is stored empty) and the decimal separator.
    const char* dimapost() const;
    Kcad::ErrorStatus setDimapost(const char* text);
    const char* dimpost() const;
    virtual Kcad::ErrorStatus setDimpost(const char* text);
    char dimdsep() const;
    Kcad::ErrorStatus setDimdsep(char separator);
    // The derived fit and unit settings.
    int dimfit() const;
    Kcad::ErrorStatus setDimfit(int fit);
    int dimunit() const;
    Kcad::ErrorStatus setDimunit(int unit);

    // The arrow blocks by name ("" when none; a null name is stored empty).
    const char* getDimblk() const;
    const char* getDimblk1() const;
    const char* getDimblk2() const;
    const char* getDimldrblk() const;
    Kcad::ErrorStatus setDimblk(const char* name);
    Kcad::ErrorStatus setDimblk1(const char* name);
    Kcad::ErrorStatus setDimblk2(const char* name);
    Kcad::ErrorStatus setDimldrblk(const char* name);

    // The symbol-table record's fields, then the 76 items of the style: the variables in the order
    // of TbDbDimVars.h with the fit and unit settings before DIMFXLON and the four arrow names
    // before DIMARCSYM. Flags are filed as integers (DIMFXLON as a bool); on reading DIMALT is set
    // by any non-zero value and the other integer flags only by 1; DIMDSEP keeps its low 8 bits.
    Kcad::ErrorStatus dwgInFields(TbDbDwgFiler* filer) override;
    Kcad::ErrorStatus dwgOutFields(TbDbDwgFiler* filer) const override;

    TbDbDimStyleTableRecordImp* dimStyleImp() const;
};

TbRxObject* makeTbDbDimStyleTableRecord();
