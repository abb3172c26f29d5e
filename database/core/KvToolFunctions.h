#pragma once

#include "database/core/TbDb.h"
#include "database/core/resbuf.h"
#include "foundation/KvStringA.h"
#include "geometry/facade/TbArray.h"

class TbDbDatabase;
class TbDbEntity;
class TbDbLinetypeTableRecord;

// Tool functions shared by the database core: value kinds of group codes, release, copy and
// duplication of result-buffer nodes and chains, their text forms, the engine's version texts and
// two conversions of intersection modes, and the draw order of entities.
namespace Kv {

// The value kind (type code) of a DXF group code; type codes and the special negative codes answer
// themselves.
int DXFToType(int code);
// Whether nodes of the type or group code hold a text.
bool IsTextValueType(int code);
// Whether nodes of the type or group code own their value (a text, a binary buffer or an object):
// only a value of that kind may be put into such a node, and a value of that kind only into one.
bool IsOwnedValueType(int code);
// Releases the value one node owns (text, binary buffer or object); the node stays. RTNORM.
int DeleteRbMem(resbuf* node);
// A new node with the same type and a copy of the value; null for a kind that cannot be copied.
resbuf* DuplicateResBufNode(const resbuf* node);
// Copies of the nodes that can be copied, in order; null for an empty chain.
resbuf* DuplicateResBuf(const resbuf* chain);
// Copies the value of source into target when both types have the same value kind; target keeps
// its type and successor. False, with target unchanged, otherwise.
bool CopyResBufNode(const resbuf* source, resbuf* target);
// Releases target's value, clears target (successor included), gives it the value kind of
// source's type and copies source's value into it.
bool SetResBufNode(const resbuf* source, resbuf* target);
resbuf* GetLastResBuf(resbuf* chain);
// The bytes as upper-case hexadecimal, two digits each, in text; answers the text.
const char* BytesToHexStr(const char* bytes, long length, KvStringA& text);
// The group code and the value of a node as text.
void DxfToStr(const resbuf* node, KvStringA& code, KvStringA& value);
// Reports every node as "(code . value)" through the debug report (standard error).
void PrintResbufChain(const resbuf* chain);
// The name of a named colour index ("Byblock", "Bylayer", "Red" ... "White"); empty otherwise.
KvStringA CadColorIndex2Info(int index);

// The engine's version with its build date: "7.0(2025-07-03 08:57 0)".
KvStringA GetVersionDateString();
// "0:7.0(2025-07-03 08:57)(64bit)" with numberFirst, else the product label in front of the colon.
KvStringA GetVersionString(bool numberFirst, bool second = false);
// The version of the web drawing file: "0(20250703)".
KvStringA GetVersionStringForWriteKvWebFile(bool argument = false);

// Exchanges the extension of this and of the argument; other modes stay.
TbDb::Intersect ReverseIntersectType(TbDb::Intersect type);
// Declares the write on the entity and stores its draw-order number.
void SetEnityDrawOrder(TbDbEntity* entity, long value);
// The entity's draw-order number.
long GetEnityDrawOrder(const TbDbEntity* entity);
// Gives every non-null element of objects (each a TbDbObject) all the entity's extended data, with
// setXData: RTNORM; 0, with nothing changed, when the entity (or a null entity) has none.
int copEntityxData(const TbDbEntity* entity, TbArray<void*>& objects);
// Exchanges the two 2-bit halves of a 4-bit set of extension directions.
int ReverseExtendDirection(int flags);
// The linetype record the linetype loader makes of one definition line (see VuvAzaLoadLinetype),
// unnamed, in no table and owned by the caller, or null; a null text reads as empty.
TbDbLinetypeTableRecord* CreateLinetypeRecord(const char* definition, TbDbDatabase* database);

} // namespace Kv
