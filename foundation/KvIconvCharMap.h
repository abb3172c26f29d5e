#pragma once

#include "foundation/KvIconvCodeTable.h"

#include <unordered_map>
#include <utility>
#include <vector>

class KvFile;

// The conversion table of one DWG code page: the Unicode values of the single bytes 0x80-0xFF,
// the lead-byte ranges and the double-byte codes. A table is listed (offset known) first and its
// body is read from the data file on first use.
class KvIconvCharMap {
public:
    KvIconvCharMap(int offset, int codePage, const unsigned short* table);
    KvIconvCharMap(const KvIconvCharMap&) = delete;
    KvIconvCharMap& operator=(const KvIconvCharMap&) = delete;

    // Reads the table's body once (the loaded flag is set before reading, so a failure is never
    // retried). False for a table without a body or a body that does not fit its file.
    bool load(KvFile& file);

    // Takes 128 values for the bytes 0x80-0xFF and rebuilds the inverse (lowest entry wins).
    void setSingleByteTable(const unsigned short* values);
    // Enters one double-byte code; a code or value already present keeps its first partner.
    void addDoubleByte(unsigned short code, unsigned short unicode);
    // Unicode value to double-byte code. A body whose codes ascend fills only the code-to-Unicode
    // direction; this one is then built from it on first use (lowest code wins, as when entered).
    const KvIconvCodeTable& unicodeToCode();

    // All zeros: the single-byte part of a code page that has none.
    static const unsigned short empty_table[128];

    int m_offset;
    const unsigned short* m_pSingleByteTable;
    std::vector<unsigned short> m_singleByteStorage;
    std::unordered_map<unsigned short, unsigned char> m_singleByteInverse;
    std::vector<std::pair<unsigned char, unsigned char>> m_leadRanges;
    KvIconvCodeTable m_codeToUnicode;
    KvIconvCodeTable m_unicodeToCode; // see unicodeToCode
    int m_codePage;
    bool m_loaded = false;
    bool m_unicodeToCodePending = false; // m_unicodeToCode still to be built from m_codeToUnicode
};
