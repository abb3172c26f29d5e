#pragma once

class KvDabebaseSystemVariable;
class KvOptDatabase;
class OdCmColor;
class OdGePoint2d;
class OdGePoint3d;
class OdGeVector3d;
class OdString;
class TbDbHardPointerId;

// The pass of a conversion that copies the drawing's header variables: reading copies some two
// hundred of them from the kit database into the engine database's variable table, writing copies
// them back in the same order. The typed helpers move one value between a kit type and the engine
// table and answer the table's success (true when the variable was stored or found).
class KvOptSysVar {
public:
    explicit KvOptSysVar(KvOptDatabase* context);
    virtual ~KvOptSysVar();
    KvOptSysVar(const KvOptSysVar&) = delete;
    KvOptSysVar& operator=(const KvOptSysVar&) = delete;

    // Reading: every variable of the list into the engine table, without announcing a change and
    // adding names the table does not know yet. Always true.
    bool Od2Tb();
    // Writing: Tb2OdImp, whose exceptions are dropped. Always true.
    bool Tb2Od();
    // Every variable of the list except DIMSTYLE into the kit database. Each kit setter is guarded
    // on its own: a value the kit refuses keeps the kit default and the copy goes on; the number of
    // refused variables is reported once. True when it reaches the end.
    bool Tb2OdImp();
    // The variables the kit refused in the last Tb2OdImp.
    int RefusedCount() const { return m_refused; }

    bool SetSysVar(const char* name, const OdCmColor& value);
    bool SetSysVar(const char* name, long value);
    bool SetSysVar(const char* name, double value);
    bool SetSysVar(const char* name, const OdString& value);
    bool SetSysVar(const char* name, const OdGePoint3d& value);
    bool SetSysVar(const char* name, const OdGePoint2d& value);
    bool SetSysVar(const char* name, bool value);
    bool SetSysVar(const char* name, const OdGeVector3d& value);
    bool SetSysVar(const char* name, const TbDbHardPointerId& value);
    bool GetSysVar(const char* name, long& value) const;
    bool GetSysVar(const char* name, double& value) const;
    // The text in the conversion code page; false when the table holds no text under the name.
    bool GetSysVar(const char* name, OdString& value) const;
    bool GetSysVar(const char* name, OdGePoint3d& value) const;
    bool GetSysVar(const char* name, OdGePoint2d& value) const;
    bool GetSysVar(const char* name, TbDbHardPointerId& value) const;
    // A colour index (the low 16 bits of the integer).
    bool GetSysVar(const char* name, OdCmColor& value) const;
    bool GetSysVar(const char* name, bool& value) const;
    bool GetSysVar(const char* name, OdGeVector3d& value) const;

    KvOptDatabase* GetOptDatabase() const { return m_context; }
    KvDabebaseSystemVariable* GetTable() const { return m_sysVar; }

private:
    KvOptDatabase* m_context;
    KvDabebaseSystemVariable* m_sysVar;
    int m_refused = 0;
};
