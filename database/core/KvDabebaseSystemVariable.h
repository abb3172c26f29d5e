#pragma once

#include "database/core/TbCmColor.h"
#include "database/core/TbDbObjectId.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbGeMatrix3d.h"
#include "geometry/facade/TbGePoint3d.h"

#include <cstdint>
#include <map>

class TbDbDatabase;
class TbDbDwgFiler;
class TbGePoint2d;
struct resbuf;

// The header settings of one drawing database. Most live in a name-ordered map from the variable
// name (compared byte by byte, so lookups here are case-sensitive) to one owned result-buffer node;
// the settings the database gives to every object it adds are members: current layer, linetype,
// text style, colour and lineweight, the two linetype scales, the insertion base, the object-snap
// mode, the current layout and the zero layer; the UCS matrix is cached from UCS00 ... UCS33.
// Changes are announced to the database's reactors (will-change and changed, with the name) while
// fireEvents is on.
class KvDabebaseSystemVariable {
public:
    static constexpr const char* kAUTOSNAP = "AUTOSNAP";
    static constexpr const char* kCTAB = "CTAB";
    static constexpr const char* kDIMADEC = "DIMADEC";
    static constexpr const char* kDIMALT = "DIMALT";
    static constexpr const char* kDIMALTD = "DIMALTD";
    static constexpr const char* kDIMALTF = "DIMALTF";
    static constexpr const char* kDIMALTRND = "DIMALTRND";
    static constexpr const char* kDIMALTTD = "DIMALTTD";
    static constexpr const char* kDIMALTTZ = "DIMALTTZ";
    static constexpr const char* kDIMALTU = "DIMALTU";
    static constexpr const char* kDIMALTZ = "DIMALTZ";
    static constexpr const char* kDIMAPOST = "DIMAPOST";
    static constexpr const char* kDIMARCSYM = "DIMARCSYM";
    static constexpr const char* kDIMASO = "DIMASO";
    static constexpr const char* kDIMASSOC = "DIMASSOC";
    static constexpr const char* kDIMASZ = "DIMASZ";
    static constexpr const char* kDIMATFIT = "DIMATFIT";
    static constexpr const char* kDIMAUNIT = "DIMAUNIT";
    static constexpr const char* kDIMAZIN = "DIMAZIN";
    static constexpr const char* kDIMBLK = "DIMBLK";
    static constexpr const char* kDIMBLK1 = "DIMBLK1";
    static constexpr const char* kDIMBLK2 = "DIMBLK2";
    static constexpr const char* kDIMCEN = "DIMCEN";
    static constexpr const char* kDIMCLRD = "DIMCLRD";
    static constexpr const char* kDIMCLRE = "DIMCLRE";
    static constexpr const char* kDIMCLRT = "DIMCLRT";
    static constexpr const char* kDIMDEC = "DIMDEC";
    static constexpr const char* kDIMDLE = "DIMDLE";
    static constexpr const char* kDIMDLI = "DIMDLI";
    static constexpr const char* kDIMDSEP = "DIMDSEP";
    static constexpr const char* kDIMEXE = "DIMEXE";
    static constexpr const char* kDIMEXO = "DIMEXO";
    static constexpr const char* kDIMFRAC = "DIMFRAC";
    static constexpr const char* kDIMFXL = "DIMFXL";
    static constexpr const char* kDIMFXLON = "DIMFXLON";
    static constexpr const char* kDIMGAP = "DIMGAP";
    static constexpr const char* kDIMJOGANG = "DIMJOGANG";
    static constexpr const char* kDIMJUST = "DIMJUST";
    static constexpr const char* kDIMLDRBLK = "DIMLDRBLK";
    static constexpr const char* kDIMLFAC = "DIMLFAC";
    static constexpr const char* kDIMLIM = "DIMLIM";
    static constexpr const char* kDIMLTEX1 = "DIMLTEX1";
    static constexpr const char* kDIMLTEX2 = "DIMLTEX2";
    static constexpr const char* kDIMLTYPE = "DIMLTYPE";
    static constexpr const char* kDIMLUNIT = "DIMLUNIT";
    static constexpr const char* kDIMLWD = "DIMLWD";
    static constexpr const char* kDIMLWE = "DIMLWE";
    static constexpr const char* kDIMPOST = "DIMPOST";
    static constexpr const char* kDIMRND = "DIMRND";
    static constexpr const char* kDIMSAH = "DIMSAH";
    static constexpr const char* kDIMSCALE = "DIMSCALE";
    static constexpr const char* kDIMSD1 = "DIMSD1";
    static constexpr const char* kDIMSD2 = "DIMSD2";
    static constexpr const char* kDIMSE1 = "DIMSE1";
    static constexpr const char* kDIMSE2 = "DIMSE2";
    static constexpr const char* kDIMSHO = "DIMSHO";
    static constexpr const char* kDIMSOXD = "DIMSOXD";
    static constexpr const char* kDIMSTYLE = "DIMSTYLE";
    static constexpr const char* kDIMTAD = "DIMTAD";
    static constexpr const char* kDIMTDEC = "DIMTDEC";
    static constexpr const char* kDIMTFAC = "DIMTFAC";
    static constexpr const char* kDIMTFILL = "DIMTFILL";
    static constexpr const char* kDIMTFILLCLR = "DIMTFILLCLR";
    static constexpr const char* kDIMTIH = "DIMTIH";
    static constexpr const char* kDIMTIX = "DIMTIX";
    static constexpr const char* kDIMTM = "DIMTM";
    static constexpr const char* kDIMTMOVE = "DIMTMOVE";
    static constexpr const char* kDIMTOFL = "DIMTOFL";
    static constexpr const char* kDIMTOH = "DIMTOH";
    static constexpr const char* kDIMTOL = "DIMTOL";
    static constexpr const char* kDIMTOLJ = "DIMTOLJ";
    static constexpr const char* kDIMTP = "DIMTP";
    static constexpr const char* kDIMTSZ = "DIMTSZ";
    static constexpr const char* kDIMTVP = "DIMTVP";
    static constexpr const char* kDIMTXSTY = "DIMTXSTY";
    static constexpr const char* kDIMTXT = "DIMTXT";
    static constexpr const char* kDIMTZIN = "DIMTZIN";
    static constexpr const char* kDIMUPT = "DIMUPT";
    static constexpr const char* kDIMZIN = "DIMZIN";
    static constexpr const char* kDWGCODEPAGE = "DWGCODEPAGE";
    static constexpr const char* kDYNINPUT = "DYNINPUT";
    static constexpr const char* kDYNTRACE = "DYNTRACE";
    static constexpr const char* kFILLMODE = "FILLMODE";
    static constexpr const char* kGRIDMODE = "GRIDMODE";
    static constexpr const char* kINSUNITS = "INSUNITS";
    static constexpr const char* kLWDISPLAY = "LWDISPLAY";
    static constexpr const char* kLWSCALE = "LWSCALE";
    static constexpr const char* kORTHOMODE = "ORTHOMODE";
    static constexpr const char* kPDMODE = "PDMODE";
    static constexpr const char* kPDSIZE = "PDSIZE";
    static constexpr const char* kPOLARANG = "POLARANG";
    static constexpr const char* kSNAPUNIT = "SNAPUNIT";
    static constexpr const char* kUCS00 = "UCS00";
    static constexpr const char* kUCS01 = "UCS01";
    static constexpr const char* kUCS02 = "UCS02";
    static constexpr const char* kUCS03 = "UCS03";
    static constexpr const char* kUCS10 = "UCS10";
    static constexpr const char* kUCS11 = "UCS11";
    static constexpr const char* kUCS12 = "UCS12";
    static constexpr const char* kUCS13 = "UCS13";
    static constexpr const char* kUCS20 = "UCS20";
    static constexpr const char* kUCS21 = "UCS21";
    static constexpr const char* kUCS22 = "UCS22";
    static constexpr const char* kUCS23 = "UCS23";
    static constexpr const char* kUCS30 = "UCS30";
    static constexpr const char* kUCS31 = "UCS31";
    static constexpr const char* kUCS32 = "UCS32";
    static constexpr const char* kUCS33 = "UCS33";
    static constexpr const char* kUSERI1 = "USERI1";
    static constexpr const char* kUSERI2 = "USERI2";
    static constexpr const char* kUSERI3 = "USERI3";
    static constexpr const char* kUSERI4 = "USERI4";
    static constexpr const char* kUSERI5 = "USERI5";
    static constexpr const char* kUSERR1 = "USERR1";
    static constexpr const char* kUSERR2 = "USERR2";
    static constexpr const char* kUSERR3 = "USERR3";
    static constexpr const char* kUSERR4 = "USERR4";
    static constexpr const char* kUSERR5 = "USERR5";
    static constexpr const char* kUSERS1 = "USERS1";
    static constexpr const char* kUSERS2 = "USERS2";
    static constexpr const char* kUSERS3 = "USERS3";
    static constexpr const char* kUSERS4 = "USERS4";
    static constexpr const char* kUSERS5 = "USERS5";
    static constexpr const char* kWIPEOUTFRAME = "WIPEOUTFRAME";
    static constexpr const char* kXCLIPFRAME = "XCLIPFRAME";
    static constexpr const char* kINSBASE = "INSBASE";
    static constexpr const char* kLTSCALE = "LTSCALE";
    static constexpr const char* kCELWEIGHT = "CELWEIGHT";
    static constexpr const char* kTEXTSTYLE = "TEXTSTYLE";
    static constexpr const char* kOSMODE = "OSMODE";
    static constexpr const char* kCLAYER = "CLAYER";
    static constexpr const char* kCLAYOUTNAME = "CLAYOUTNAME";
    static constexpr const char* kCELTYPE = "CELTYPE";
    static constexpr const char* kCELTSCALE = "CELTSCALE";
    // The name under which a change of the whole UCS matrix is announced.
    static constexpr const char* kUCS = "UCSTOWCS";

    explicit KvDabebaseSystemVariable(TbDbDatabase* database);
    virtual ~KvDabebaseSystemVariable();
    KvDabebaseSystemVariable(const KvDabebaseSystemVariable&) = delete;
    KvDabebaseSystemVariable& operator=(const KvDabebaseSystemVariable&) = delete;

    // The stored node of exactly this name, or null.
    const resbuf* GetSysVar(const char* name) const;
    // Typed reads: true with the value when the stored kind matches (16-bit or 64-bit integers for
    // bool, int and long; a real; a 2D or 3D point; a text; an id stored under -8003), otherwise
    // false with out untouched.
    bool GetSysVar(const char* name, bool& out) const;
    bool GetSysVar(const char* name, int& out) const;
    bool GetSysVar(const char* name, long& out) const;
    bool GetSysVar(const char* name, double& out) const;
    bool GetSysVar(const char* name, TbGePoint3d& out) const;
    bool GetSysVar(const char* name, TbGePoint2d& out) const;
    bool GetSysVar(const char* name, KvStringA& out) const;
    bool GetSysVar(const char* name, TbDbHardPointerId& out) const;
    bool GetSysVar(const char* name, TbDbObjectId& out) const;
    // The stored text of a text variable, else null.
    const char* GetStringSysVar(const char* name) const;
    // DWGCODEPAGE, or 39 when it is no integer.
    int GetCodePage() const;
    // The view record of the current layout's display component, which is made on first use; the
    // null id without a current layout.
    TbDbObjectId GetCurViewportId() const;
    // The UCS matrix, rebuilt from UCS00 ... UCS33 first when UCS00 changed since.
    const TbGeMatrix3d& getUcsMatrix();

    // The central setter. An unknown name is refused, or created without notification inside a
    // KvDabebaseSystemVariableAutoCreateSysVar scope. A known one takes the value when its kind
    // matches the stored kind; with fire the change is announced around it. True when stored.
    bool SetSysVar(const char* name, const resbuf* value, bool fire);
    bool SetSysVar(const char* name, long value, bool fire);
    bool SetSysVar(const char* name, const TbGePoint3d& value, bool fire);
    bool SetSysVar(const char* name, const TbGePoint2d& value, bool fire);
    bool SetSysVar(const char* name, const char* value);
    bool SetSysVar(const char* name, double value);
    bool SetSysVar(const char* name, int value);
    bool SetSysVar(const char* name, bool value);
    bool SetSysVar(const char* name, const TbDbHardPointerId& value);
    bool SetSysVar(const char* name, const TbDbObjectId& value);
    // Announces "UCSTOWCS" around storing the matrix, then stores its sixteen elements in UCS00 ...
    // UCS33 without announcing them; the result of storing UCS33.
    bool setUcsMatrix(const TbGeMatrix3d& matrix);
    // Stores the current colour (word and alpha), announced as "CECOLOR".
    void SetCurColor(TbCmColor colour);
    // The database's will-change announcement (true when announcements are off). With recordUndo,
    // while the database records undo, the variable's current value is first saved in the
    // database's system-variable undo object, each change in a unit of its own.
    bool FireHeaderSysVarWillChange(const char* name, bool recordUndo);
    bool FireHeaderSysVarChanged(const char* name, bool success);
    // Rebuilds the UCS cache from the UCS elements that hold reals.
    void synchUcsMatrix();
    // Saves the current value of the variable for undo (nothing unless recording; never for the
    // picked points LASTPOINT, GETPOINTESTATUS and LASTMOVEPOINT).
    void recordUndo(const char* name);

    // The member-held settings: the three ids (a null id read keeps the current one), the colour,
    // the lineweight as 16 bits, the two scales, the insertion base, the snap mode and an unused
    // int. 0.
    int dwgOutFields(TbDbDwgFiler* filer) const;
    int dwgInFields(TbDbDwgFiler* filer);
    // The map as a new chain of (1000 name, value) pairs in name order, owned by the caller; null
    // when empty.
    resbuf* GetInnerExData() const;
    // Stores such a chain (unknown names are created, GETPOINTESTATUS is skipped, a value of another
    // kind is ignored), then rebuilds the UCS cache and, when DIMSTYLE names no style, points it at
    // the "Standard" dimension style. A malformed chain stores the pairs before the fault and stops
    // there.
    void SetInnerExData(const resbuf* chain);

    TbDbObjectId clayer;
    TbDbObjectId celtype;
    TbDbObjectId textstyle;
    TbCmColor cecolor;
    int32_t celweight = 0;
    double ltscale = 1.0;
    double celtscale = 1.0;
    TbGePoint3d insbase;
    TbDbObjectId zeroLayerId;
    TbDbObjectId currentLayoutId;
    TbDbDatabase* database;
    int64_t osmode;
    std::map<KvStringA, resbuf*> variables;
    bool fireEvents = true;
    bool autoCreateSysVar = false;
    TbGeMatrix3d ucsMatrix;
    bool ucsMatrixStale = false;

private:
    // Points DIMSTYLE at the "Standard" dimension style when it names none.
    void repairDimStyle();
    // The value of a 16-bit or 64-bit integer variable.
    bool readInteger(const char* name, int64_t& out) const;
};

// Turns the table's announcements off for a scope.
class KvDabebaseSystemVariableNoFireEvent {
public:
    explicit KvDabebaseSystemVariableNoFireEvent(KvDabebaseSystemVariable* table);
    virtual ~KvDabebaseSystemVariableNoFireEvent();
    KvDabebaseSystemVariableNoFireEvent(const KvDabebaseSystemVariableNoFireEvent&) = delete;
    KvDabebaseSystemVariableNoFireEvent& operator=(const KvDabebaseSystemVariableNoFireEvent&) = delete;

private:
    KvDabebaseSystemVariable* m_table;
    bool m_saved;
};

// Lets setting an unknown name create it, for a scope.
class KvDabebaseSystemVariableAutoCreateSysVar {
public:
    explicit KvDabebaseSystemVariableAutoCreateSysVar(KvDabebaseSystemVariable* table);
    virtual ~KvDabebaseSystemVariableAutoCreateSysVar();
    KvDabebaseSystemVariableAutoCreateSysVar(const KvDabebaseSystemVariableAutoCreateSysVar&) = delete;
    KvDabebaseSystemVariableAutoCreateSysVar& operator=(const KvDabebaseSystemVariableAutoCreateSysVar&) = delete;

private:
    KvDabebaseSystemVariable* m_table;
    bool m_saved;
};
