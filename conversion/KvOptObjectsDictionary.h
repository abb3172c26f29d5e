#pragma once

class KvOptDatabase;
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

    // Whether a name is left alone: a system prefix that is none of the four reserved names.
    static bool IsSystemName(const char* name);

private:
    KvOptDatabase* m_context;
};
