#pragma once

#include "foundation/KvStringA.h"

#include <vector>

// Reader of list texts in a LISP-like notation: a parenthesised row of numbers, quoted strings, nil
// and nested lists, e.g. (1.5, -2 "a b" nil (3 4)). Items are separated by blanks (spaces only), by one
// comma, or by one comma with blanks around it. Only the text is kept; every query parses it again.
//
// Item kinds, by the first non-blank character:
//   '('                    nested list: up to its matching ')', both included
//   '"'                    string: from the opening to the closing quote, both included
//   'N' or 'n'             nil: "Nil" when the next three characters spell nil in any case
//   digit, '.', '+', '-'   number: normalised (a leading '+' dropped, ".5" -> "0.5", "-.5" -> "-0.5")
//   anything else          no item: two quote characters, and nothing is consumed
// In lists and strings every backslash-quote pair becomes a quote.
class CStrList {
public:
    // Numeric queries answer these when they cannot read a value.
    static constexpr int kBadInt = -999999999;
    static constexpr double kBadDouble = -999999999.0;

    CStrList() = default;
    explicit CStrList(KvStringA text);
    virtual ~CStrList();

    void Init(KvStringA text);
    KvStringA Data() const;

    int GetCount() const;
    KvStringA GetStrAt(int index) const;
    int GetIntAt(int index) const;
    double GetDoubleAt(int index) const;
    // Appends every item (quotes stripped when stripQuotes is not 0) and returns the vector's size.
    int GetAllItem(std::vector<KvStringA>& items, unsigned char stripQuotes) const;

    static int GetCount(KvStringA text);
    // The item at a 0-based index; empty for a negative index or once the text is used up. With
    // stripQuotes not 0, an item that begins and ends with a quote loses one quote at each end.
    static KvStringA GetAt(KvStringA text, int index, unsigned char stripQuotes);
    // Read one item text; empty gives the failure value, and with check so does a text that is not
    // a plain decimal number.
    static int GetIntAt(const KvStringA& item, bool check);
    static double GetDoubleAt(const KvStringA& item, bool check);

    // Each takes the next item off the front of the text and returns it; an item that cannot be read
    // gives the empty text and leaves the text as it was (apart from removed leading blanks).
    static KvStringA GetAtHelper(KvStringA& text);
    static KvStringA GetListAtHelper(KvStringA& text);
    static KvStringA GetStrAtHelper(KvStringA& text);
    static KvStringA GetNilAtHelper(KvStringA& text);
    static KvStringA GetNumAtHelper(KvStringA& text);

private:
    KvStringA m_text;
};
