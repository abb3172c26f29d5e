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

Kcad::ErrorStatus TbDbDimStyleTableRecordImp::setDimpost(const char* text)
{
    m_dimpost = textOf(text);
    return Kcad::eOk;
}

namespace {

constexpr int kDimfitCode = 287;
constexpr int kDimunitCode = 270;

// The code-keyed access on a field of any kind: a field of another kind than the operation's reads
// 0, 0.0, "" or the null id and is not changed.
int intOf(double)
{
    return 0;
}
int intOf(bool value)
{
    return value ? 1 : 0;
}
int intOf(int value)
{
    return value;
}
int intOf(TbDb::LineWeight value)
{
    return static_cast<int>(value);
}
int intOf(const TbCmColor& value)
{
    return value.colorIndex();
}
int intOf(const TbDbObjectId&)
{
    return 0;
}
int intOf(const std::string&)
{
    return 0;
}
int intOf(char value)
{
    return static_cast<unsigned char>(value);
}

void setInt(double&, int) { }
void setInt(bool& field, int value)
{
    field = value == 1;
}
void setInt(int& field, int value)
{
    field = value;
}
void setInt(TbDb::LineWeight& field, int value)
{
    field = static_cast<TbDb::LineWeight>(value);
}
void setInt(TbCmColor& field, int value)
{
    field.setColorIndex(static_cast<uint16_t>(value));
}
void setInt(TbDbObjectId&, int) { }
void setInt(std::string&, int) { }
void setInt(char& field, int value)
{
    field = static_cast<char>(value & 0xFF);
}

template <typename Field> double doubleOf(const Field&)
{
    return 0.0;
}
double doubleOf(double value)
{
    return value;
}
template <typename Field> void setDouble(Field&, double) { }
void setDouble(double& field, double value)
{
    field = value;
}

template <typename Field> KvStringA stringOf(const Field&)
{
    return KvStringA();
}
KvStringA stringOf(const std::string& value)
{
    return KvStringA(value);
}
template <typename Field> void setString(Field&, const char*) { }
void setString(std::string& field, const char* value)
{
    field = textOf(value);
}

template <typename Field> TbDbObjectId idOf(const Field&)
{
    return TbDbObjectId();
}
TbDbObjectId idOf(const TbDbObjectId& value)
{
    return value;
}
template <typename Field> void setId(Field&, TbDbObjectId) { }
void setId(TbDbObjectId& field, TbDbObjectId value)
{
    field = value;
}

} // namespace

int TbDbDimStyleTableRecordImp::GetDimVarInt(int code) const
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return intOf(m_##NAME);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    case kDimfitCode:
        return m_dimfit;
    case kDimunitCode:
        return m_dimunit;
    default:
        return 0;
    }
}

void TbDbDimStyleTableRecordImp::SetDimVarInt(int code, int value)
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return setInt(m_##NAME, value);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    case kDimfitCode:
        return setInt(m_dimfit, value);
    case kDimunitCode:
        return setInt(m_dimunit, value);
    default:
        return;
    }
}

double TbDbDimStyleTableRecordImp::GetDimVarDouble(int code) const
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return doubleOf(m_##NAME);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    default:
        return 0.0;
    }
}

void TbDbDimStyleTableRecordImp::SetDimVarDouble(int code, double value)
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return setDouble(m_##NAME, value);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    default:
        return;
    }
}

KvStringA TbDbDimStyleTableRecordImp::GetDimVarString(int code) const
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return stringOf(m_##NAME);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    default:
        return KvStringA();
    }
}

void TbDbDimStyleTableRecordImp::SetDimVarString(int code, const char* value)
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return setString(m_##NAME, value);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    default:
        return;
    }
}

TbDbObjectId TbDbDimStyleTableRecordImp::GetDimVarObjectId(int code) const
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return idOf(m_##NAME);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    default:
        return TbDbObjectId();
    }
}

void TbDbDimStyleTableRecordImp::SetDimVarObjectId(int code, TbDbObjectId value)
{
    switch (code) {
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, ...)                                                              \
    case CODE:                                                                                                         \
        return setId(m_##NAME, value);
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR
    default:
        return;
    }
}

namespace {

// Typed reads of one system variable into a field through its setter; a missing or mistyped
// variable leaves the field.
template <typename Value, typename Imp, typename Setter>
void readInto(const KvDabebaseSystemVariable& variables, const char* name, Imp* imp, Setter setter)
{
    Value value {};
    if (variables.GetSysVar(name, value))
        (imp->*setter)(value);
}

} // namespace

void TbDbDimStyleTableRecordImp::ReadSysVar(TbDbDatabase* database)
{
    KvDabebaseSystemVariable* store = database != nullptr ? database->GetInteriorData()->SysVar() : nullptr;
    if (store == nullptr)
        return;
    const KvDabebaseSystemVariable& variables = *store;
    using Imp = TbDbDimStyleTableRecordImp;
    const auto readReal = [&](const char* name, Kcad::ErrorStatus (Imp::*setter)(double)) {
        readInto<double>(variables, name, this, setter);
    };
    const auto readInt = [&](const char* name, Kcad::ErrorStatus (Imp::*setter)(int)) {
        readInto<int>(variables, name, this, setter);
    };
    const auto readFlag = [&](const char* name, Kcad::ErrorStatus (Imp::*setter)(bool)) {
        readInto<bool>(variables, name, this, setter);
    };
    const auto readId = [&](const char* name, Kcad::ErrorStatus (Imp::*setter)(TbDbObjectId)) {
        readInto<TbDbObjectId>(variables, name, this, setter);
    };
    // The line weights, the separator and the colours are read into preset values that are stored
    // whether the variable exists or not.
    const auto readLineWeight = [&](const char* name, Kcad::ErrorStatus (Imp::*setter)(TbDb::LineWeight)) {
        int weight = 0;
        variables.GetSysVar(name, weight);
        (this->*setter)(static_cast<TbDb::LineWeight>(weight));
    };
    const auto readColour = [&](const char* name, Kcad::ErrorStatus (Imp::*setter)(const TbCmColor&)) {
        int index = 0;
        variables.GetSysVar(name, index);
        TbCmColor colour;
        colour.setColorIndex(static_cast<uint16_t>(index));
        (this->*setter)(colour);
    };

    readInt("DIMADEC", &Imp::setDimadec);
    readFlag("DIMALT", &Imp::setDimalt);
    readInt("DIMALTD", &Imp::setDimaltd);
    readReal("DIMALTF", &Imp::setDimaltf);
    readReal("DIMALTRND", &Imp::setDimaltrnd);
    readInt("DIMALTTD", &Imp::setDimalttd);
    readInt("DIMALTTZ", &Imp::setDimalttz);
    readInt("DIMALTU", &Imp::setDimaltu);
    readInt("DIMALTZ", &Imp::setDimaltz);
    readReal("DIMASZ", &Imp::setDimasz);
    readInt("DIMATFIT", &Imp::setDimatfit);
    readInt("DIMAUNIT", &Imp::setDimaunit);
    readInt("DIMAZIN", &Imp::setDimazin);
    readReal("DIMCEN", &Imp::setDimcen);
    readInt("DIMDEC", &Imp::setDimdec);
    readReal("DIMDLE", &Imp::setDimdle);
    readReal("DIMDLI", &Imp::setDimdli);
    readReal("DIMEXE", &Imp::setDimexe);
    readReal("DIMEXO", &Imp::setDimexo);
    readInt("DIMFRAC", &Imp::setDimfrac);
    readReal("DIMGAP", &Imp::setDimgap);
    readInt("DIMJUST", &Imp::setDimjust);
    readReal("DIMLFAC", &Imp::setDimlfac);
    readFlag("DIMLIM", &Imp::setDimlim);
    readInt("DIMLUNIT", &Imp::setDimlunit);
    readLineWeight("DIMLWD", &Imp::setDimlwd);
    readLineWeight("DIMLWE", &Imp::setDimlwe);
    readReal("DIMRND", &Imp::setDimrnd);
    readFlag("DIMSAH", &Imp::setDimsah);
    readReal("DIMSCALE", &Imp::setDimscale);
    readFlag("DIMSD1", &Imp::setDimsd1);
    readFlag("DIMSD2", &Imp::setDimsd2);
    readFlag("DIMSE1", &Imp::setDimse1);
    readFlag("DIMSE2", &Imp::setDimse2);
    readFlag("DIMSOXD", &Imp::setDimsoxd);
    readInt("DIMTAD", &Imp::setDimtad);
    readInt("DIMTDEC", &Imp::setDimtdec);
    readReal("DIMTFAC", &Imp::setDimtfac);
    readFlag("DIMTIH", &Imp::setDimtih);
    readFlag("DIMTIX", &Imp::setDimtix);
    readReal("DIMTM", &Imp::setDimtm);
    readInt("DIMTMOVE", &Imp::setDimtmove);
    readFlag("DIMTOFL", &Imp::setDimtofl);
    readFlag("DIMTOH", &Imp::setDimtoh);
    readFlag("DIMTOL", &Imp::setDimtol);
    readInt("DIMTOLJ", &Imp::setDimtolj);
    readReal("DIMTP", &Imp::setDimtp);
    readReal("DIMTSZ", &Imp::setDimtsz);
    readReal("DIMTVP", &Imp::setDimtvp);
    readReal("DIMTXT", &Imp::setDimtxt);
    readInt("DIMTZIN", &Imp::setDimtzin);
    readFlag("DIMUPT", &Imp::setDimupt);
    readInt("DIMZIN", &Imp::setDimzin);
    int separator = ',';
    variables.GetSysVar("DIMDSEP", separator);
    m_dimdsep = static_cast<char>(separator & 0xFF);
    readColour("DIMCLRD", &Imp::setDimclrd);
    readColour("DIMCLRE", &Imp::setDimclre);
    readColour("DIMCLRT", &Imp::setDimclrt);
    m_dimfit = 3;
    m_dimunit = 2;
    readId("DIMTXSTY", &Imp::setDimtxsty);
    readFlag("DIMFXLON", &Imp::setDimfxlon);
    readReal("DIMFXL", &Imp::setDimfxl);
    readId("DIMLTYPE", &Imp::setDimltype);
    readId("DIMLTEX1", &Imp::setDimltex1);
    readId("DIMLTEX2", &Imp::setDimltex2);
    readInt("DIMARCSYM", &Imp::setDimarcsym);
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

#define TB_DIMVAR(NAME, SETTER, KIND, ...)                                                                             \
    TB_DIMVAR_ACCESSOR(KIND, TbDimVarT_##KIND TbDbDimStyleTableRecord::NAME() const {                                  \
        assertReadEnabled();                                                                                           \
        return dimStyleImp()->NAME();                                                                                  \
    } Kcad::ErrorStatus TbDbDimStyleTableRecord::SETTER(TbDimVarArg_##KIND value) {                                    \
        assertWriteEnabled();                                                                                          \
        return dimStyleImp()->SETTER(value);                                                                           \
    })
#include "database/dimensions/TbDbDimVars.h"
#undef TB_DIMVAR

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
    return dimStyleImp()->setDimpost(text);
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
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...)                                                                         \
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
#define TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, ...)                                                                         \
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

int TbDbDimStyleTableRecord::GetDimVarInt(int code) const
{
    assertReadEnabled();
    return dimStyleImp()->GetDimVarInt(code);
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::SetDimVarInt(int code, int value)
{
    assertWriteEnabled();
    dimStyleImp()->SetDimVarInt(code, value);
    return Kcad::eOk;
}

double TbDbDimStyleTableRecord::GetDimVarDouble(int code) const
{
    assertReadEnabled();
    return dimStyleImp()->GetDimVarDouble(code);
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::SetDimVarDouble(int code, double value)
{
    assertWriteEnabled();
    dimStyleImp()->SetDimVarDouble(code, value);
    return Kcad::eOk;
}

KvStringA TbDbDimStyleTableRecord::GetDimVarString(int code) const
{
    assertReadEnabled();
    return dimStyleImp()->GetDimVarString(code);
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::SetDimVarString(int code, const char* value)
{
    assertWriteEnabled();
    dimStyleImp()->SetDimVarString(code, value);
    return Kcad::eOk;
}

TbDbObjectId TbDbDimStyleTableRecord::GetDimVarObjectId(int code) const
{
    assertReadEnabled();
    return dimStyleImp()->GetDimVarObjectId(code);
}

Kcad::ErrorStatus TbDbDimStyleTableRecord::SetDimVarObjectId(int code, TbDbObjectId value)
{
    assertWriteEnabled();
    dimStyleImp()->SetDimVarObjectId(code, value);
    return Kcad::eOk;
}

void TbDbDimStyleTableRecord::ReadSysVar(TbDbDatabase* database)
{
    assertReadEnabled();
    dimStyleImp()->ReadSysVar(database);
}

TbRxObject* makeTbDbDimStyleTableRecord()
{
    return new TbDbDimStyleTableRecord();
}
