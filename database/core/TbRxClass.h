#pragma once

#include "database/core/TbRxObject.h"
#include "foundation/KvStringA.h"

#include <map>

class ArxClassHierarchy;

// Makes a new, empty instance of a class.
using TbRxCreateFunction = TbRxObject* (*)();

// Descriptor of one runtime class, owned by the class tree. Children of one parent are chained
// through their sibling pointers in registration order. The registration values FileVar, Var and
// ProxyFlags are kept but not interpreted. Protocol extensions map an extension class to an object
// that the descriptor does not own.
class TbRxClass {
public:
    TbRxClass();
    virtual ~TbRxClass();
    TbRxClass(const TbRxClass&) = delete;
    TbRxClass& operator=(const TbRxClass&) = delete;

    // A new instance from the create function; null for a class that cannot be instantiated.
    virtual TbRxObject* create() const;
    // Whether the class has a create function, without making an instance.
    bool HasCreateFunction() const { return m_create != nullptr; }
    virtual const KvStringA& name() const;
    // The DXF name, empty when none was given.
    virtual const KvStringA& DXF0() const;
    // The display name, empty when none was given.
    virtual const KvStringA& App() const;
    virtual int ProxyFlags() const;
    virtual int Var() const;
    // Stores ext for extClass unless an extension is stored for it already; answers the stored one.
    virtual TbRxObject* addX(const TbRxClass* extClass, TbRxObject* ext);
    // Removes the extension of extClass and hands it back (not deleted); null when there is none.
    virtual TbRxObject* delX(const TbRxClass* extClass);
    // The extension of extClass stored on this class or, failing that, on the nearest ancestor.
    virtual TbRxObject* queryX(const TbRxClass* extClass) const;
    virtual int FileVar() const;
    virtual bool IsSystemEntity() const;
    // When false, closing a modified object of this class does not mark its database modified.
    virtual bool IsSetModifyFlag() const;
    // The 16-bit file class id under which stored drawings keep objects of this class (-2: none).
    virtual short GetFileId() const;
    virtual bool isUpgrade() const;
    virtual TbRxClass* GetParent() const;
    virtual TbRxClass* GetChild() const;
    virtual TbRxClass* GetSibling() const;
    virtual bool isBackgroundEntity() const;
    virtual bool isDynamicRegen() const;

    int MarkerWord() const { return m_marker; }
    void SetMarkerWord(int marker) { m_marker = marker; }
    short Version() const { return m_version; }

private:
    friend class ArxClassHierarchy;

    TbRxClass* m_parent = nullptr;
    TbRxClass* m_child = nullptr;
    TbRxClass* m_sibling = nullptr;
    KvStringA m_name;
    KvStringA m_dxfName;
    TbRxCreateFunction m_create = nullptr;
    int m_fileVar = 500;
    int m_var = 201;
    int m_proxyFlags = 3071;
    KvStringA m_displayName;
    bool m_isSystemEntity = false;
    bool m_isSetModifyFlag = true;
    short m_fileId = -2;
    bool m_isUpgrade = false;
    bool m_isBackgroundEntity = false;
    bool m_isDynamicRegen = false;
    int m_marker = 0;
    short m_version = 1;
    std::map<const TbRxClass*, TbRxObject*> m_extensions;
};
