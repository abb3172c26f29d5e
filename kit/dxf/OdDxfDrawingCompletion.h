#pragma once

class OdDxfReadContext;

// What every drawing holds and a DXF file may leave out (files before release 13 have no block
// records, layouts or dictionaries; a file may have no TABLES section at all): added with fresh
// handles, so that the database answers its standard records, spaces and layouts.
struct OdDxfDrawingCompletion {
    // Before blocks, entities and objects are read: the nine symbol tables and the records entities
    // name by default (layer "0", linetypes ByBlock, ByLayer and Continuous, text style and
    // dimension style "Standard", application "ACAD", model and paper space).
    static void ensureTables(OdDxfReadContext& ctx);
    // After the whole file: the named-objects dictionary with the group, layout and multiline style
    // dictionaries, a layout for each space that has none, and the header variables that name a
    // current layer, linetype, style, dimension style or multiline style the file does not give.
    static void finish(OdDxfReadContext& ctx);
};
