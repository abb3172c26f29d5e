#pragma once

class TbDbDatabase;

// The code page in which the engine keeps the narrow texts of a drawing. A Western drawing
// (ANSI_1252) is kept in the Chinese code page (ANSI_936) unless web text is UTF-8; every other
// drawing keeps its own code page. The reading and writing bridges and the text the engine makes
// itself follow this one rule.
class KvTextCodePage {
public:
    static constexpr int kAnsi1252 = 30;
    static constexpr int kAnsi936 = 39;

    // The narrow code page of a drawing whose DWGCODEPAGE is drawingCodePage.
    static int ForDrawing(int drawingCodePage);
    // The narrow code page of the database's texts (its DWGCODEPAGE under the rule above); that of
    // a new drawing without a database.
    static int OfDatabase(const TbDbDatabase* database);
};
