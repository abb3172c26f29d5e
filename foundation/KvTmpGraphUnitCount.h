#pragma once

// The graph-unit budget of one regeneration: while an object of this class lives, the SHX linetype
// shapes, TrueType texts and wide-polyline pieces drawn are counted in the kernel data, and the tests
// answer false once a count reaches its limit. Outside a scope every test answers true and nothing is
// counted. Scopes do not nest: the end of an inner scope ends counting.
class KvTmpGraphUnitCount {
public:
    // Zeroes the counts and the test counter and turns counting on.
    KvTmpGraphUnitCount();
    // Zeroes them again and turns counting off.
    virtual ~KvTmpGraphUnitCount();
    KvTmpGraphUnitCount(const KvTmpGraphUnitCount&) = delete;
    KvTmpGraphUnitCount& operator=(const KvTmpGraphUnitCount&) = delete;

    static bool IsInShxNum();
    static void AddLineShxNum();
    static bool IsInTrueTypeTextNum();
    static void AddTrueTypeTextNum();
    static bool IsInPolylineWidthLineNum();
    static void AddPolylineWidthLineNum(long count);
    static bool IsInPolylineWidthDashedLineNum();
    static void AddPolylineWidthDashedLineNum(long count);
    // The diagnostic counter counts whether counting is on or not; PrintTestNum reports it.
    static void AddTestNum();
    static void PrintTestNum();
};
