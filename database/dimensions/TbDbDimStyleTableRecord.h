#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDb.h"
#include "database/tables/TbDbSymbolTableRecord.h"
#include "database/tables/TbDbSymbolTableRecordImp.h"
#include "foundation/KvStringA.h"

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
// The argument types of their setters.
using TbDimVarArg_REAL = double;
using TbDimVarArg_FLAG = bool;
using TbDimVarArg_INT = int;
using TbDimVarArg_LW = TbDb::LineWeight;
using TbDimVarArg_COLOR = const TbCmColor&;
using TbDimVarArg_BLOCK = TbDbObjectId;
using TbDimVarArg_TXSTY = TbDbObjectId;
using TbDimVarArg_LTYPE = TbDbObjectId;

// TB_DIMVAR_ACCESSOR(KIND, text) gives text for the kinds that have a getter and a setter of
// their own and nothing for the two texts and the decimal separator, which have named operations.
#define TB_DIMVAR_ACCESSOR(KIND, ...) TB_DIMVAR_ACCESSOR_##KIND(__VA_ARGS__)
#define TB_DIMVAR_ACCESSOR_REAL(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_FLAG(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_INT(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_LW(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_COLOR(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_BLOCK(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_TXSTY(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_LTYPE(...) __VA_ARGS__
#define TB_DIMVAR_ACCESSOR_TEXT(...)
#define TB_DIMVAR_ACCESSOR_SEP(...)

// Implementation of TbDbDimStyleTableRecord: one field per dimension variable of TbDbDimVars.h with
// the default of its row, the two derived fit and unit settings, and the arrow blocks by name (kept
// apart from the arrow block ids: setting one form never changes the other). The getters and
// setters are virtual so that the record's forwards reach a derived implementation.
class TbDbDimStyleTableRecordImp : public TbDbSymbolTableRecordImp {
public:
    explicit TbDbDimStyleTableRecordImp(TbDbDimStyleTableRecord* record);
    ~TbDbDimStyleTableRecordImp() override;

#define TB_DIMVAR(NAME, SETTER, KIND, ...)                                                                             \
    TB_DIMVAR_ACCESSOR(KIND, virtual TbDimVarT_##KIND NAME() const { return m_##NAME; }                                \
        virtual Kcad::ErrorStatus SETTER(TbDimVarArg_##KIND value) {                                                   \
            m_##NAME = value;                                                                                          \
            return Kcad::eOk;                                                                                          \
        })
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR

    // DIMPOST (a null text is stored empty).
    virtual Kcad::ErrorStatus setDimpost(const char* text);

    // Access by DXF group code (the CODE column of TbDbDimVars.h, with 287 DIMFIT and 270 DIMUNIT
    // among the integers). Integer codes store the value, DIMDSEP its low 8 bits (read back as the
    // unsigned character code); flag codes store true only for exactly 1 and read 0 or 1; colour
    // codes set and read the colour index (256 by layer, 0 by block). Texts are DIMPOST (3) and
    // DIMAPOST (4) only. A code of another kind or of no variable changes nothing and reads 0, 0.0,
    // "" or the null id.
    int GetDimVarInt(int code) const;
    void SetDimVarInt(int code, int value);
    double GetDimVarDouble(int code) const;
    void SetDimVarDouble(int code, double value);
    KvStringA GetDimVarString(int code) const;
    void SetDimVarString(int code, const char* value);
    TbDbObjectId GetDimVarObjectId(int code) const;
    void SetDimVarObjectId(int code, TbDbObjectId value);

    // Fills the variables from the database's system variables of the same names. A variable the
    // store lacks, or holds with another kind, leaves its field as it was; DIMLWD and DIMLWE then
    // become 0, DIMDSEP ',' and the three colours by block. DIMFIT and DIMUNIT become 3 and 2. The
    // texts and the arrow blocks (names and ids) stay.
    void ReadSysVar(TbDbDatabase* database);

#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...) TbDimVarT_##KIND m_##NAME = DEFAULT;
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

#define TB_DIMVAR(NAME, SETTER, KIND, ...)                                                                             \
    TB_DIMVAR_ACCESSOR(KIND, virtual TbDimVarT_##KIND NAME() const;                                                    \
        virtual Kcad::ErrorStatus SETTER(TbDimVarArg_##KIND value);)
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR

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

    // Access by DXF group code, as the implementation's operations of the same names.
    int GetDimVarInt(int code) const;
    Kcad::ErrorStatus SetDimVarInt(int code, int value);
    double GetDimVarDouble(int code) const;
    Kcad::ErrorStatus SetDimVarDouble(int code, double value);
    KvStringA GetDimVarString(int code) const;
    Kcad::ErrorStatus SetDimVarString(int code, const char* value);
    TbDbObjectId GetDimVarObjectId(int code) const;
    Kcad::ErrorStatus SetDimVarObjectId(int code, TbDbObjectId value);

    // Fills the record from the database's system variables (see the implementation's ReadSysVar).
    void ReadSysVar(TbDbDatabase* database);

    TbDbDimStyleTableRecordImp* dimStyleImp() const;
};

TbRxObject* makeTbDbDimStyleTableRecord();
