#pragma once

#include <vector>

class TbDbDwgFiler;
struct resbuf;

// One result-buffer chain as the web drawing file stores it: a lead byte 0xE9, the item count
// (4 bytes, signed), then per item its group code (int16), its value kind (one byte, DXFToType)
// and the value in the kind's form. Ids are stored as file ids; reading leaves every id item null
// and collects its file id in the filer's list, in chain order, for RelpaceResbufId.
//
// The holder does not own the chain: destroying it leaves the chain alone, FreeMem releases it.
class KvFileResbufObject {
public:
    // Value kinds of the record.
    enum Kind {
        kNone = 0,
        kEntityName = 10,
        kText = 11,
        kPoint = 12,
        kReal = 13,
        kInt16 = 14,
        kInt32 = 15,
        kObjectId = 16,
        kBinary = 17,
    };

    explicit KvFileResbufObject(resbuf* chain = nullptr);
    virtual ~KvFileResbufObject();
    KvFileResbufObject(const KvFileResbufObject&) = delete;
    KvFileResbufObject& operator=(const KvFileResbufObject&) = delete;

    // The kind the record stores for a group code (0: the code carries no value in the file).
    static int DXFToType(int code);

    // Writes the chain's record; the first failed write's status, else 0.
    int dwgOutFields(TbDbDwgFiler* filer) const;
    // Releases the chain held and reads one record into a new chain. A count of 0 or less gives no
    // chain. A count the bytes left cannot back, an item whose kind is not the kind of its group
    // code, or any failed read gives 360 and no chain.
    int dwgInFields(TbDbDwgFiler* filer);
    resbuf* GetChain() const { return m_chain; }
    // Hands the chain over: the holder forgets it.
    resbuf* ReleaseChain();
    void FreeMem();

    // Puts ids into the chain's id items in order, taking each from the next entry of ids (an id
    // word; entity names take it as their first word). False when ids runs out before the id items
    // or has entries left over.
    static bool RelpaceResbufId(resbuf* chain, std::vector<long long>& ids);

private:
    resbuf* m_chain;
};
