#pragma once

#include "foundation/KvStringA.h"
#include "kit/db/OdDbObjectId.h"
#include "kit/runtime/OdSmartPtr.h"
#include "kit/runtime/OdString.h"

#include <vector>

class KvOptDatabase;
class OdDbLayout;
class TbDbLayout;
class OdDbDictionary;
class OdDbObject;
class TbDbDictionary;
class TbDbObject;

// The dictionary pass of a conversion: the named-objects dictionary in both directions, with its
// user dictionaries, xrecords and nested dictionaries, and the extension dictionaries of single
// objects. Entries named with a system prefix ("ACAD_", "ACDB_") stay where they are, except the
// group, layout, multiline-style and image dictionaries, which have passes of their own.
class KvOptObjectsDictionary {
public:
    explicit KvOptObjectsDictionary(KvOptDatabase* context);
    virtual ~KvOptObjectsDictionary();
    KvOptObjectsDictionary(const KvOptObjectsDictionary&) = delete;
    KvOptObjectsDictionary& operator=(const KvOptObjectsDictionary&) = delete;

    // The kit's named-objects dictionary into the engine's; false when the engine's cannot be
    // opened for write as a dictionary.
    bool Od2Tb();
    // The engine's named-objects dictionary into the kit's; false when the engine's cannot be
    // opened for read as a dictionary.
    bool Tb2Od();
    // Copies a kit dictionary into an engine one, nested dictionaries included; true.
    bool Od2TbOpt(TbDbDictionary* own, OdDbDictionary* oda, bool);
    // Copies an engine dictionary into a kit one; an entry the kit holds under another class is
    // reported and passed over. True.
    bool Tb2OdOpt(TbDbDictionary* own, OdDbDictionary* oda, bool);
    // The kit object's extension dictionary onto the engine object (when force or read-content bit
    // 0x10 asks for it); one holding only sort-entries tables is not copied. True.
    static bool Od2Tb_Object(KvOptDatabase* context, OdDbObject* oda, TbDbObject* own, bool force);
    // The engine object's extension dictionary onto the kit object. True.
    static bool Tb2Od_Object(KvOptDatabase* context, TbDbObject* own, OdDbObject* oda);

    // The kit group dictionary into the engine's: each group with members becomes an engine group
    // of the same name, handle, description and flags, without members; its kit member list waits
    // in the deferred replacement for the entity pass. True.
    bool Od2Tb_GroupDict(TbDbDictionary* ownGroups, OdDbDictionary* odaGroups);
    // The engine group dictionary into the kit's, likewise. True.
    bool Tb2Od_GroupDict(TbDbDictionary* ownGroups, OdDbDictionary* odaGroups);

    // The kit image definitions into the engine image dictionary, each under the kit handle, with
    // its source file name as it stands (no file is looked for) and, while extension dictionaries
    // are read, its extension dictionary; each pair goes into the context's image-definition map.
    // True.
    bool Od2Tb_ImageDict(TbDbDictionary* own, OdDbDictionary* oda);
    // The engine image definitions into the kit image dictionary, likewise. True.
    bool Tb2Od_ImageDict(TbDbDictionary* own, OdDbDictionary* oda);
    // The kit multiline styles into the engine's, each under the kit handle, with its fields and
    // elements; linetypes through the context's linetype map (null when not converted). True.
    bool Od2Tb_MlineStyleDict(TbDbDictionary* own, OdDbDictionary* oda);
    // The engine multiline styles into the kit's: a style of the name is reset and refilled, else
    // made under the engine handle. A style the kit refuses to fill is reported and the walk goes
    // on; what was filled of it stays, since multilines may refer to it already. True.
    bool Tb2Od_MlineStyleDict(TbDbDictionary* own, OdDbDictionary* oda);

    // The kit layouts into the engine layout dictionary: each under its mapped name (an empty name
    // becomes "DefaultLayout<n>"), updated when the engine holds the name, with its converted block
    // record, page setup and layout fields; margins kept in the layout's extended data win over the
    // kit's. Each layout's overall viewport goes into the context's set. True.
    bool Od2Tb_LayoutDict(TbDbDictionary* ownLayouts, OdDbDictionary* odaLayouts);
    // The engine layouts of model and paper space blocks into the kit's, found by name or made, and
    // linked with their written block records. True.
    bool Tb2Od_LayoutDict(TbDbDictionary* ownLayouts, OdDbDictionary* odaLayouts);
    // One layout's fields onto a kit layout; the device-dependent ones and the margin record only
    // while the kit offers a plot-settings validator. True.
    bool Tb2Od_Layout(TbDbLayout* own, OdSmartPtr<OdDbLayout>& oda);
    // A new kit layout of that name, open for write: made by the kit's layout manager, else added
    // under the engine layout's handle. A name the kit refuses is set through the layout's data.
    OdSmartPtr<OdDbLayout> CreateOdDbLayout(OdDbDictionary* odaLayouts, TbDbLayout* own, OdString name);
    // The usual English name of the local default layout names: "模型" is "Model", "布局<rest>"
    // is "Layout<rest>"; any other name is returned as it stands.
    static KvStringA ProcLayoutName(KvStringA name);
    // Whether names are mapped by ProcLayoutName: always.
    static bool IsProcLayoutName(const std::vector<KvStringA>& names);

    // The application of the extended data that carries a layout's paper margins.
    static const char* const kMarginApplication;

    // Whether a name is left alone: a system prefix that is none of the four reserved names.
    static bool IsSystemName(const char* name);

private:
    KvOptDatabase* m_context;
    // The paper block the kit's layout manager made for the last layout it created; it is erased
    // when the layout is linked with another block.
    OdDbObjectId m_createdPaperBlock;
};
