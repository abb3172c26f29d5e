#include "database/dimensions/TbDbDimStyleTableRecord.h"

#include "database/core/KvDabebaseSystemVariable.h"
#include "database/core/TbDbDatabase.h"
#include "database/core/TbDbDatabaseImp.h"
#include "database/core/TbDbDwgFiler.h"
#include "foundation/KvStringA.h"

#include <cstring>

TB_DEFINE_MEMBERS(TbDbDimStyleTableRecord)

namespace {

const char* textOf(const char* text)
{
    return text != nullptr ? text : "";
}

// Filing of one variable by its kind. Flags are integers, except those the caller files as bools.
void fileOut(TbDbDwgFiler* filer, double value)
{
    filer->writeReal(value);
}
void fileOut(TbDbDwgFiler* filer, bool value)
{
    filer->writeInt(value ? 1 : 0);
}
void fileOut(TbDbDwgFiler* filer, int value)
{
    filer->writeInt(value);
}
void fileOut(TbDbDwgFiler* filer, TbDb::LineWeight value)
{
    filer->writeInt(static_cast<int>(value));
}
void fileOut(TbDbDwgFiler* filer, const TbCmColor& value)
{
    filer->writeColor(value);
}
void fileOut(TbDbDwgFiler* filer, const TbDbObjectId& value)
{
    filer->writeObjectId(value);
}
void fileOut(TbDbDwgFiler* filer, const std::string& value)
{
    filer->writeString(KvStringA(value.c_str()));
}
void fileOut(TbDbDwgFiler* filer, char value)
{
    filer->writeInt(static_cast<unsigned char>(value));
}

void fileIn(TbDbDwgFiler* filer, double& value)
{
    filer->readReal(&value);
}
void fileIn(TbDbDwgFiler* filer, bool& value)
{
    int read = 0;
    filer->readInt(&read);
    value = read == 1;
}
void fileIn(TbDbDwgFiler* filer, int& value)
{
    filer->readInt(&value);
}
void fileIn(TbDbDwgFiler* filer, TbDb::LineWeight& value)
{
    int read = static_cast<int>(value);
    filer->readInt(&read);
    value = static_cast<TbDb::LineWeight>(read);
}
void fileIn(TbDbDwgFiler* filer, TbCmColor& value)
{
    filer->readColor(value);
}
void fileIn(TbDbDwgFiler* filer, TbDbObjectId& value)
{
    filer->readObjectId(value);
}
void fileIn(TbDbDwgFiler* filer, std::string& value)
{
    KvStringA read;
    filer->readString(read);
    value = read;
}
void fileIn(TbDbDwgFiler* filer, char& value)
{
    int read = 0;
    filer->readInt(&read);
    value = static_cast<char>(read & 0xFF);
}

} // namespace

TbDbDimStyleTableRecordImp::TbDbDimStyleTableRecordImp(TbDbDimStyleTableRecord* record)
    : TbDbSymbolTableRecordImp(record)
{
}

TbDbDimStyleTableRecordImp::~TbDbDimStyleTableRecordImp() = default;

void TbDbDimStyleTableRecordImp::ReadSysVar(TbDbDatabase* database)
{
    KvDabebaseSystemVariable* variables = database != nullptr ? database->GetInteriorData()->SysVar() : nullptr;
    if (variables == nullptr)
        return;
    TbDbObjectId style;
    if (variables->GetSysVar("DIMTXSTY", style))
        setDimtxsty(style);
}

TbDbDimStyleTableRecord::TbDbDimStyleTableRecord()
    : TbDbSymbolTableRecord(new TbDbDimStyleTableRecordImp(this))
{
}

TbDbDimStyleTableRecord::~TbDbDimStyleTableRecord() = default;

TbDbDimStyleTableRecordImp* TbDbDimStyleTableRecord::dimStyleImp() const
{
    return static_cast<TbDbDimStyleTableRecordImp*>(m_pImp);
}

#define TB_DIMVAR_DEFINE(NAME, SETTER, TYPE, ARG)                                                                      \
    TYPE TbDbDimStyleTableRecord::NAME() const                                                                         \
    {                                                                                                                  \
        assertReadEnabled();                                                                                           \
        return dimStyleImp()->m_##NAME;                                                                                \
    }                                                                                                                  \
    Kcad::ErrorStatus TbDbDimStyleTableRecord::SETTER(ARG value)                                                       \
    {                                                                                                                  \
        assertWriteEnabled();                                                                                          \
        dimStyleImp()->m_##NAME = value;                                                                               \
        return Kcad::eOk;                                                                                              \
    }
#define TB_DIMVAR_REAL(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, double, double)
#define TB_DIMVAR_FLAG(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, bool, bool)
#define TB_DIMVAR_INT(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, int, int)
#define TB_DIMVAR_LW(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, TbDb::LineWeight, TbDb::LineWeight)
#define TB_DIMVAR_COLOR(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, TbCmColor, const TbCmColor&)
#define TB_DIMVAR_BLOCK(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, TbDbObjectId, TbDbObjectId)
#define TB_DIMVAR_TXSTY(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, TbDbObjectId, TbDbObjectId)
#define TB_DIMVAR_LTYPE(NAME, SETTER) TB_DIMVAR_DEFINE(NAME, SETTER, TbDbObjectId, TbDbObjectId)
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
#undef TB_DIMVAR_DEFINE

const char* TbDbDimStyleTableRecord::dimapost() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimapost.c_str();
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimapost(const char* text)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimapost = textOf(text);
    return Kcad::eOk;
}

const char* TbDbDimStyleTableRecord::dimpost() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimpost.c_str();
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimpost(const char* text)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimpost = textOf(text);
    return Kcad::eOk;
}

char TbDbDimStyleTableRecord::dimdsep() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimdsep;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimdsep(char separator)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimdsep = separator;
    return Kcad::eOk;
}

int TbDbDimStyleTableRecord::dimfit() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimfit;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimfit(int fit)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimfit = fit;
    return Kcad::eOk;
}

int TbDbDimStyleTableRecord::dimunit() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimunit;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimunit(int unit)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimunit = unit;
    return Kcad::eOk;
}

const char* TbDbDimStyleTableRecord::getDimblk() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimblkName.c_str();
}

const char* TbDbDimStyleTableRecord::getDimblk1() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimblk1Name.c_str();
}

const char* TbDbDimStyleTableRecord::getDimblk2() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimblk2Name.c_str();
}

const char* TbDbDimStyleTableRecord::getDimldrblk() const
{
    assertReadEnabled();
    return dimStyleImp()->m_dimldrblkName.c_str();
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimblk(const char* name)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimblkName = textOf(name);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimblk1(const char* name)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimblk1Name = textOf(name);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimblk2(const char* name)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimblk2Name = textOf(name);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::setDimldrblk(const char* name)
{
    assertWriteEnabled();
    dimStyleImp()->m_dimldrblkName = textOf(name);
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::dwgOutFields(TbDbDwgFiler* filer) const
{
    const Kcad::ErrorStatus status = TbDbSymbolTableRecord::dwgOutFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    const TbDbDimStyleTableRecordImp* imp = dimStyleImp();
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT)                                                                         \
    if (std::strcmp(#NAME, "dimfxlon") == 0) {                                                                         \
        filer->writeInt(imp->m_dimfit);                                                                                \
        filer->writeInt(imp->m_dimunit);                                                                               \
        filer->writeBool(imp->m_dimfxlon);                                                                             \
    } else {                                                                                                           \
        if (std::strcmp(#NAME, "dimarcsym") == 0)                                                                      \
            for (const std::string* name :                                                                             \
                { &imp->m_dimblkName, &imp->m_dimblk1Name, &imp->m_dimblk2Name, &imp->m_dimldrblkName })               \
                fileOut(filer, *name);                                                                                 \
        fileOut(filer, imp->m_##NAME);                                                                                 \
    }
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    return Kcad::eOk;
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::dwgInFields(TbDbDwgFiler* filer)
{
    const Kcad::ErrorStatus status = TbDbSymbolTableRecord::dwgInFields(filer);
    if (status != Kcad::eOk || filer == nullptr)
        return status;
    TbDbDimStyleTableRecordImp* imp = dimStyleImp();
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT)                                                                         \
    if (std::strcmp(#NAME, "dimfxlon") == 0) {                                                                         \
        filer->readInt(&imp->m_dimfit);                                                                                \
        filer->readInt(&imp->m_dimunit);                                                                               \
        filer->readBool(&imp->m_dimfxlon);                                                                             \
    } else if (std::strcmp(#NAME, "dimalt") == 0) {                                                                    \
        int read = 0;                                                                                                  \
        filer->readInt(&read);                                                                                         \
        imp->m_dimalt = read != 0;                                                                                     \
    } else {                                                                                                           \
        if (std::strcmp(#NAME, "dimarcsym") == 0)                                                                      \
            for (std::string * name :                                                                                  \
                { &imp->m_dimblkName, &imp->m_dimblk1Name, &imp->m_dimblk2Name, &imp->m_dimldrblkName })               \
                fileIn(filer, *name);                                                                                  \
        fileIn(filer, imp->m_##NAME);                                                                                  \
    }
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    return Kcad::eOk;
}

TbRxObject* makeTbDbDimStyleTableRecord()
{
    return new TbDbDimStyleTableRecord();
}
