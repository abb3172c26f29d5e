#include "foundation/CStrList.h"

#include <gtest/gtest.h>

TEST(CStrList, ReadsItemsOfEveryKind)
{
    const CStrList list("(1.5, -2 \"a b\" nil (3 4))");
    EXPECT_EQ(list.GetCount(), 5);
    const char* raw[] = { "1.5", "-2", "\"a b\"", "Nil", "(3 4)" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CStrList::GetAt(list.Data(), i, 0), raw[i]) << i;
    EXPECT_EQ(list.GetStrAt(2), "a b");
    EXPECT_EQ(list.GetDoubleAt(0), 1.5);
    EXPECT_EQ(list.GetIntAt(1), -2);

    std::vector<KvStringA> items { KvStringA("kept") };
    EXPECT_EQ(list.GetAllItem(items, 1), 6);
    EXPECT_EQ(items[0], "kept");
    EXPECT_EQ(items[3], "a b");
    EXPECT_EQ(items[5], "(3 4)");
}

TEST(CStrList, CountsAcrossSeparatorsAndStopsAtUnreadableItems)
{
    const struct {
        const char* text;
        int count;
    } cases[] = {
        { "(1 , 2,3)", 3 },
        { "1 2 3", 3 }, // outer parentheses are optional
        { "(1 2 abc 3)", 2 }, // a word ends the list
        { "(+ 1)", 2 }, // a lone sign is an empty item that still counts
        { "(1 \t2)", 1 }, // a tab is not a blank
        { "((\")\" 1) 2)", 2 }, // a parenthesis inside a string does not close the list
        { "(nil5)", 2 }, // nil needs no separator behind it
        { "(nilly)", 1 },
        { "(no)", 0 },
        { "(\"open 1)", 0 }, // a string without its closing quote
        { "", 0 },
        { "()", 0 },
        { "(", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStrList::GetCount(c.text), c.count) << c.text;

    EXPECT_EQ(CStrList::GetAt("(1 2 abc 3)", 2, 0), "\"\"");
    EXPECT_EQ(CStrList::GetAt("(1 2 abc 3)", 2, 1), "");
    EXPECT_EQ(CStrList::GetAt("(1 2 abc 3)", 1000000000, 0), "\"\"");
    EXPECT_EQ(CStrList::GetAt("(1 2)", 5, 0), "");
    EXPECT_EQ(CStrList::GetAt("(1 2)", -1, 0), "");
    EXPECT_EQ(CStrList::GetAt("((\")\" 1) 2)", 0, 0), "(\")\" 1)");
    EXPECT_EQ(CStrList::GetAt("(nil5)", 1, 0), "5");
    EXPECT_EQ(CStrList::GetAt("(nilly)", 1, 0), "\"\"");
}

TEST(CStrList, NormalisesNumbersAndReadsThemChecked)
{
    const struct {
        const char* text;
        const char* item;
    } cases[]
        = { { "+.5", "0.5" }, { "-.5", "-0.5" }, { "+7", "7" }, { ".25", "0.25" }, { "1.2.3", "1.2.3" }, { "+", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(CStrList::GetAt(c.text, 0, 0), c.item) << c.text;

    const CStrList list("(12.7 \"42\" nil 1.2.3 -.5)");
    EXPECT_EQ(list.GetIntAt(0), 12);
    EXPECT_EQ(list.GetIntAt(1), 42);
    EXPECT_EQ(list.GetIntAt(2), CStrList::kBadInt);
    EXPECT_EQ(list.GetDoubleAt(3), CStrList::kBadDouble);
    EXPECT_EQ(list.GetDoubleAt(4), -0.5);
    EXPECT_EQ(list.GetDoubleAt(9), CStrList::kBadDouble);
    EXPECT_EQ(CStrList().GetDoubleAt(0), CStrList::kBadDouble);
    EXPECT_EQ(CStrList().GetIntAt(0), CStrList::kBadInt);
    EXPECT_EQ(CStrList().GetStrAt(0), "");

    EXPECT_EQ(CStrList::GetIntAt(KvStringA("12abc"), false), 12);
    EXPECT_EQ(CStrList::GetIntAt(KvStringA("12abc"), true), CStrList::kBadInt);
    EXPECT_EQ(CStrList::GetDoubleAt(KvStringA(""), false), CStrList::kBadDouble);
}

TEST(CStrList, EscapedQuotesInsideStringsSurviveStripping)
{
    // The content ends in an escaped quote: the pair becomes a quote, and stripping removes only the
    // delimiting quotes.
    const CStrList list("(\"say \\\"hi\\\"\" 2)");
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(CStrList::GetAt(list.Data(), 0, 0), "\"say \"hi\"\"");
    EXPECT_EQ(list.GetStrAt(0), "say \"hi\"");
    EXPECT_EQ(CStrList::GetAt("(\"\\\"\")", 0, 1), "\"");
    EXPECT_EQ(CStrList::GetAt("(\"a\\b\")", 0, 1), "a\\b"); // other backslashes stay

    CStrList reused;
    reused.Init("(\"x\" (\"(\" \\\"))");
    EXPECT_EQ(reused.GetCount(), 2);
    EXPECT_EQ(reused.GetStrAt(1), "(\"(\" \")");
}
