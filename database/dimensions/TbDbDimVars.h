// The dimension variables a dimension style keeps, one row each (no include guard: the includer
// defines TB_DIMVAR and undefines it after). The rows stand in the order in which a style is filed
// and converted; the style record's getters and setters carry the names of the row (dimasz,
// setDimasz).
//
//   TB_DIMVAR(NAME, SETTER, KIND, DEFAULT, CODE, GENERATOR, GENERATOR_TYPE)
//
// KIND     REAL (double), FLAG (bool), INT (int), LW (TbDb::LineWeight), COLOR (TbCmColor), TEXT
//          (narrow text), SEP (the decimal separator, one 8-bit character), and the ids BLOCK (an
//          arrow block record), TXSTY (a text style) and LTYPE (a linetype).
// DEFAULT  the value of a new record. Several reals are single-precision constants widened to
//          double, as the records of stored drawings hold them.
// CODE     the DXF group code: the key of the code-keyed access of the style, of a dimension's
//          overrides and of the dimension generator's variable records.
// GENERATOR the index of the variable's record in the dimension generator, -1 when it has none.
// GENERATOR_TYPE the value type of that record: REAL, SHORT (colours as their index, the separator
//          as its character code), STRING (the text style as its name), NONE.

TB_DIMVAR(dimadec, setDimadec, INT, 0, 179, 0, SHORT)
TB_DIMVAR(dimalt, setDimalt, FLAG, false, 170, 1, SHORT)
TB_DIMVAR(dimaltd, setDimaltd, INT, 2, 171, 2, SHORT)
TB_DIMVAR(dimaltf, setDimaltf, REAL, 25.4f, 143, 3, REAL)
TB_DIMVAR(dimaltrnd, setDimaltrnd, REAL, 0.0, 148, 65, REAL)
TB_DIMVAR(dimalttd, setDimalttd, INT, 2, 274, 4, SHORT)
TB_DIMVAR(dimalttz, setDimalttz, INT, 0, 286, 5, SHORT)
TB_DIMVAR(dimaltu, setDimaltu, INT, 2, 273, 6, SHORT)
TB_DIMVAR(dimaltz, setDimaltz, INT, 0, 285, 7, SHORT)
TB_DIMVAR(dimapost, setDimapost, TEXT, "", 4, 8, STRING)
TB_DIMVAR(dimasz, setDimasz, REAL, 0.18f, 41, 10, REAL)
TB_DIMVAR(dimatfit, setDimatfit, INT, 3, 289, 62, SHORT)
TB_DIMVAR(dimaunit, setDimaunit, INT, 0, 275, 11, SHORT)
TB_DIMVAR(dimazin, setDimazin, INT, 0, 79, 64, SHORT)
TB_DIMVAR(dimblk, setDimblk, BLOCK, TbDbObjectId(), 342, -1, NONE)
TB_DIMVAR(dimblk1, setDimblk1, BLOCK, TbDbObjectId(), 343, -1, NONE)
TB_DIMVAR(dimblk2, setDimblk2, BLOCK, TbDbObjectId(), 344, -1, NONE)
TB_DIMVAR(dimcen, setDimcen, REAL, 0.09f, 141, 15, REAL)
TB_DIMVAR(dimclrd, setDimclrd, COLOR, TbCmColor(), 176, 16, SHORT)
TB_DIMVAR(dimclre, setDimclre, COLOR, TbCmColor(), 177, 17, SHORT)
TB_DIMVAR(dimclrt, setDimclrt, COLOR, TbCmColor(), 178, 18, SHORT)
TB_DIMVAR(dimdec, setDimdec, INT, 4, 271, 19, SHORT)
TB_DIMVAR(dimdle, setDimdle, REAL, 0.0, 46, 20, REAL)
TB_DIMVAR(dimdli, setDimdli, REAL, 0.38f, 43, 21, REAL)
TB_DIMVAR(dimdsep, setDimdsep, SEP, ',', 278, 66, SHORT)
TB_DIMVAR(dimexe, setDimexe, REAL, 0.18f, 44, 22, REAL)
TB_DIMVAR(dimexo, setDimexo, REAL, 0.0625, 42, 23, REAL)
TB_DIMVAR(dimfrac, setDimfrac, INT, 0, 276, 60, SHORT)
TB_DIMVAR(dimgap, setDimgap, REAL, 0.09f, 147, 25, REAL)
TB_DIMVAR(dimjust, setDimjust, INT, 0, 280, 26, SHORT)
TB_DIMVAR(dimldrblk, setDimldrblk, BLOCK, TbDbObjectId(), 341, -1, NONE)
TB_DIMVAR(dimlfac, setDimlfac, REAL, 1.0, 144, 28, REAL)
TB_DIMVAR(dimlim, setDimlim, FLAG, false, 72, 29, SHORT)
TB_DIMVAR(dimlunit, setDimlunit, INT, 2, 277, 61, SHORT)
TB_DIMVAR(dimlwd, setDimlwd, LW, TbDb::kLnWt000, 371, 67, SHORT)
TB_DIMVAR(dimlwe, setDimlwe, LW, TbDb::kLnWt000, 372, 68, SHORT)
TB_DIMVAR(dimpost, setDimpost, TEXT, "", 3, 30, STRING)
TB_DIMVAR(dimrnd, setDimrnd, REAL, 0.0, 45, 31, REAL)
TB_DIMVAR(dimsah, setDimsah, FLAG, false, 173, 32, SHORT)
TB_DIMVAR(dimscale, setDimscale, REAL, 1.0, 40, 33, REAL)
TB_DIMVAR(dimsd1, setDimsd1, FLAG, false, 281, 34, SHORT)
TB_DIMVAR(dimsd2, setDimsd2, FLAG, false, 282, 35, SHORT)
TB_DIMVAR(dimse1, setDimse1, FLAG, false, 75, 36, SHORT)
TB_DIMVAR(dimse2, setDimse2, FLAG, false, 76, 37, SHORT)
TB_DIMVAR(dimsoxd, setDimsoxd, FLAG, false, 175, 39, SHORT)
TB_DIMVAR(dimtad, setDimtad, INT, 1, 77, 41, SHORT)
TB_DIMVAR(dimtdec, setDimtdec, INT, 4, 272, 42, SHORT)
TB_DIMVAR(dimtfac, setDimtfac, REAL, 1.0, 146, 43, REAL)
TB_DIMVAR(dimtih, setDimtih, FLAG, false, 73, 44, SHORT)
TB_DIMVAR(dimtix, setDimtix, FLAG, false, 174, 45, SHORT)
TB_DIMVAR(dimtm, setDimtm, REAL, 0.0, 48, 46, REAL)
TB_DIMVAR(dimtmove, setDimtmove, INT, 0, 279, 63, SHORT)
TB_DIMVAR(dimtofl, setDimtofl, FLAG, true, 172, 47, SHORT)
TB_DIMVAR(dimtoh, setDimtoh, FLAG, true, 74, 48, SHORT)
TB_DIMVAR(dimtol, setDimtol, FLAG, false, 71, 49, SHORT)
TB_DIMVAR(dimtolj, setDimtolj, INT, 1, 283, 50, SHORT)
TB_DIMVAR(dimtp, setDimtp, REAL, 0.0, 47, 51, REAL)
TB_DIMVAR(dimtsz, setDimtsz, REAL, 0.0, 142, 52, REAL)
TB_DIMVAR(dimtvp, setDimtvp, REAL, 0.0, 145, 53, REAL)
TB_DIMVAR(dimtxsty, setDimtxsty, TXSTY, TbDbObjectId(), 340, 54, STRING)
TB_DIMVAR(dimtxt, setDimtxt, REAL, 0.18f, 140, 55, REAL)
TB_DIMVAR(dimtzin, setDimtzin, INT, 0, 284, 59, SHORT)
TB_DIMVAR(dimupt, setDimupt, FLAG, false, 288, 58, SHORT)
TB_DIMVAR(dimzin, setDimzin, INT, 0, 78, 56, SHORT)
TB_DIMVAR(dimfxlon, setDimfxlon, FLAG, false, 290, -1, NONE)
TB_DIMVAR(dimfxl, setDimfxl, REAL, 1.0, 49, -1, NONE)
TB_DIMVAR(dimltype, setDimltype, LTYPE, TbDbObjectId(), 345, -1, NONE)
TB_DIMVAR(dimltex1, setDimltex1, LTYPE, TbDbObjectId(), 346, -1, NONE)
TB_DIMVAR(dimltex2, setDimltex2, LTYPE, TbDbObjectId(), 347, -1, NONE)
TB_DIMVAR(dimarcsym, setDimarcsym, INT, 0, 90, -1, NONE)
