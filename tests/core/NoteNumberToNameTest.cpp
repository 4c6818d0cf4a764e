#include "core/NoteNumberToName.h"

#include <gtest/gtest.h>

TEST (NoteNumberToName, NamesAcrossTheRange)
{
    NoteNumberToName names;
    ASSERT_EQ (names.sharpNames.size(), 128);
    ASSERT_EQ (names.flatNames.size(), 128);
    EXPECT_EQ (names.sharpNames[0], "C-1");
    EXPECT_EQ (names.sharpNames[60], "C4");
    EXPECT_EQ (names.sharpNames[69], "A4");
    EXPECT_EQ (names.sharpNames[127], "G9");
    EXPECT_EQ (names.flatNames[61], "DB4");
    EXPECT_EQ (names.flatNames[70], "BB4");
}

TEST (NoteNumberToName, LookupOfTypedNames)
{
    NoteNumberToName names;
    const struct
    {
        const char* text;
        int note;
    } cases[] = {
        { "c#4", 61 }, { "C#4", 61 }, { "Db4", 61 }, { "DB4", 61 }, { "a4", 69 }, { "C-1", 0 },
        { "G9", 127 }, { "bb-1", 10 },
        { "E#4", -1 }, { "Cb4", -1 }, { "B#3", -1 }, { "G#9", -1 }, { " C4", -1 }, { "C4 ", -1 }, { "", -1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (names.noteNameToNumber (c.text), c.note) << "'" << c.text << "'";
}
