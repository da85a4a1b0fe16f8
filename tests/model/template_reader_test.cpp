/*
 * Checks how template files are read: lines into sections and keys, values into numbers and
 * fields, and paths into readings that several readers share. The tests write files with exact
 * line ends into an empty temporary installation and open them with CIniFileJob, where a section
 * must be selected before its keys can be read. The tests of sharing depend on how long readers
 * live, because the reading of a file that was opened ends with its last reader.
 */
#include "model/templates/template_section.h"
#include "tests/model/test_map.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

class TemplateReader : public testing::Test {
protected:
    CIniFileJob read(const QByteArray& contents)
    {
        // Each call takes a new file name, since readers of one path that are alive together share
        // a reading.
        return CIniFileJob(m_installation.write(QString::number(m_files++), contents));
    }

    TemporaryInstallation m_installation{TemporaryInstallation::Contents::Empty};
    int m_files = 0;
};

TEST_F(TemplateReader, ReadsLinesAsTheyStand)
{
    // A line is read in pieces of at most 511 characters: k= leaves 509 for the value, and after a
    // semicolon and 510 dashes a new piece begins, in which k=v counts. Brackets in a value, as in
    // Voice[1], end the section unless a semicolon precedes them. A bare line feed ends the line
    // but stays in the value, and a tab cuts the value short.
    const struct {
        QByteArray text;
        std::optional<std::string> value;
    } cases[] = {
        {"[s]\r\nk=v\r\n", "v"},
        {"[s]\r\nk=\r\n", ""},
        {"[s]\r\nk = v\r\n", {}},
        {"[s]\r\nK=v\r\n", {}},
        {"[s]\r\nk= a=b ;note\r\n", " a=b "},
        {"[s]\r\nk=x\ty\r\n", "x"},
        {"[s]\r\n;k=v\r\nk;=v\r\n", {}},
        {"[s]\r\nk=v;[1]\r\n", "v"},
        {"[s]\r\nk=Voice[1]\r\nk=v\r\n", {}},
        {"[s]\r\n][\r\nk=v\r\n", {}},
        {"x [s] ; note\r\n; [t]\r\nk=v", "v"},
        {"k=v\r\n[s]\r\n", {}},
        {"[s]\nk=v\n", "v\n"},
        {"[s]\r\nk=\xE9\r\n", "\xE9"},
        {"[s]\r\nk=" + QByteArray(100'000, 'v') + "\r\n", std::string(509, 'v')},
        {"[s]\r\n;" + QByteArray(510, '-') + "k=v\r\n", "v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(40).constData());
        CIniFileJob file = read(c.text);
        ASSERT_TRUE(file.SelectSection("s"));
        EXPECT_EQ(file.ReadString("k"), c.value);
    }
}

TEST_F(TemplateReader, TellsRepeatedSectionsAndKeysApart)
{
    CIniFileJob file =
        read("[A]\r\nk=1\r\nk=2\r\nk=3\r\n[B]\r\nk=4\r\n[A]\r\nk=5\r\n[A]\r\nk=6\r\n[C]\r\nk=7\r\n");
    ASSERT_TRUE(file.SelectSection("A"));
    EXPECT_EQ(file.ReadInt("k"), 1);
    // The second argument numbers the occurrences from 0 and is held within those present: -1
    // gives the first and 5 the last.
    EXPECT_EQ(file.ReadInt("k", -1), 1);
    EXPECT_EQ(file.ReadInt("k", 1), 2);
    EXPECT_EQ(file.ReadInt("k", 5), 3);
    // Selects the first A behind B. It ends at the next header, even one of the same name, so k is
    // 5.
    ASSERT_TRUE(file.SelectSection("A", "B"));
    EXPECT_EQ(file.ReadInt("k"), 5);

    // No A follows C. The failed selection also drops the one before it, so the next read finds
    // nothing.
    EXPECT_FALSE(file.SelectSection("A", "C"));
    EXPECT_EQ(file.ReadInt("k"), std::nullopt);
    EXPECT_FALSE(file.SelectSection("A", "D"));
}

TEST_F(TemplateReader, NotesALineThatLooksLikeAHeaderBetweenTwoSections)
{
    // A damaged line counts only between W and the next whole [V], or up to the end of the file if
    // there is none. [V;] is damaged because the semicolon cuts off its bracket. Comments and
    // lines with a key, such as k=Voice[1, do not count.
    const std::pair<QByteArray, bool> cases[] = {
        {"[W]\r\n[V\r\nk=1\r\n[X]\r\n[V]\r\n", true},
        {"[W]\r\nk=1\r\nV]\r\n[V]\r\n", true},
        {"[W]\r\n[V;]\r\n[V]\r\n", true},
        {"[W]\r\n[V\r\n", true},
        {"[W]\r\n[V]\r\n[V\r\n[V]\r\n", false},
        {"[V\r\n[W]\r\n[V]\r\n", false},
        {"[W]\r\n; [V\r\nk=Voice[1\r\n[V]\r\n", false},
        {"[W]\r\n[V]\r\n", false},
    };
    for (const auto& [text, damaged] : cases) {
        SCOPED_TRACE(text.constData());
        CIniFileJob file = read(text);
        EXPECT_EQ(file.IsDamagedBefore("V", "W"), damaged);
        EXPECT_FALSE(file.IsDamagedBefore("V", "Y"));
    }
}

TEST_F(TemplateReader, FindsASectionNamedLikeOneOfSomeBeforeTheNextBound)
{
    // Of the sections that follow W, up to the next section named B or C.
    const std::pair<QByteArray, bool> cases[] = {
        {"[W]\r\n[v]\r\n[B]\r\n", true},
        {"[W]\r\n[X]\r\n[N]\r\n[C]\r\n[V]\r\n", true},
        {"[W]\r\n[X]\r\n[B]\r\n[V]\r\n", false},
        {"[V]\r\n[W]\r\n[X]\r\n", false},
        {"[B]\r\n[W]\r\n[V]\r\n", true},
        {"[W]\r\n[Vs]\r\n", false},
        {"[W]\r\n[X]\r\n", false},
    };
    // Names match in either case but only as a whole, so [v] is found and [Vs] is not. A bound
    // that stands before W plays no part.
    constexpr std::string_view names[] = {"V", "N"};
    constexpr std::string_view bounds[] = {"B", "C", "W"};
    for (const auto& [text, found] : cases) {
        SCOPED_TRACE(text.constData());
        const CIniFileJob file = read(text);
        EXPECT_EQ(file.HasSectionLikeBefore(names, "W", bounds), found);
        EXPECT_FALSE(file.HasSectionLikeBefore(names, "Y", bounds));
    }
}

TEST_F(TemplateReader, FindsASectionThatHoldsOneOfSomeKeysBeforeTheNextBound)
{
    // Of the sections that follow W, up to the next section named B or C.
    const std::pair<QByteArray, bool> cases[] = {
        {"[W]\r\n[X]\r\nk=1\r\n[B]\r\n", true},
        {"[W]\r\n[X]\r\nj=1\r\n[Y]\r\nn=2\r\n[C]\r\n", true},
        {"[W]\r\n[X]\r\nK=1\r\nkk=1\r\n; k=1\r\n[B]\r\n", false},
        {"[W]\r\nk=1\r\n[X]\r\n[B]\r\n", false},
        {"[W]\r\n[X]\r\n[B]\r\n[Y]\r\nk=1\r\n", false},
        {"[X]\r\nk=1\r\n[W]\r\n[Y]\r\n", false},
        {"[B]\r\n[W]\r\n[X]\r\nn=1\r\n", true},
    };
    // Keys, unlike the section names above, must match in case. Those in W itself do not count,
    // nor do those in a comment or behind the next bound.
    constexpr std::string_view keys[] = {"k", "n"};
    constexpr std::string_view bounds[] = {"B", "C", "W"};
    for (const auto& [text, found] : cases) {
        SCOPED_TRACE(text.constData());
        const CIniFileJob file = read(text);
        EXPECT_EQ(file.HasSectionHoldingBefore(keys, "W", bounds), found);
        EXPECT_FALSE(file.HasSectionHoldingBefore(keys, "Y", bounds));
    }
}

TEST_F(TemplateReader, CountsTheOccurrencesOfAKey)
{
    CIniFileJob file = read("[s]\r\n0=a\r\nk=b\r\n0=c\r\n0=d\r\n[t]\r\n0=e\r\n");
    // With no section selected there is nothing to count.
    EXPECT_EQ(file.occurrences(0), 0);
    ASSERT_TRUE(file.SelectSection("s"));
    EXPECT_EQ(file.occurrences(0), 3);
    EXPECT_EQ(file.occurrences("k"), 1);
    EXPECT_EQ(file.occurrences(1), 0);
}

TEST_F(TemplateReader, AnIntegerIsAWholeValueButATokenOnlyBeginsWithOne)
{
    CIniFileJob file = read("[s]\r\n0=12abc\r\n1= +12 ;note\r\n2=-7\n3=99999999999\r\n");
    ASSERT_TRUE(file.SelectSection("s"));
    // Text behind the digits spoils the whole value and gives 0, as does a number too large for an
    // int. Blanks around it and a comment do no harm.
    EXPECT_EQ(file.ReadInt(0), 0);
    EXPECT_EQ(file.ReadInt(1), 12);
    EXPECT_EQ(file.ReadInt(2), -7);
    EXPECT_EQ(file.ReadInt(3), 0);

    const std::string longField(400, 'x');
    const std::string line = ",,12abc\t -3,0x7f,Ff,abc, a name ," + longField + ",";
    Tokens fields(line);
    // Commas and tabs part the fields and empty fields are passed over, so 12abc comes first.
    EXPECT_EQ(fields.GetNextTokenInt(), 12);
    EXPECT_EQ(fields.GetNextTokenInt(), -3);
    EXPECT_EQ(fields.GetNextTokenHex(), 0x7F);
    EXPECT_EQ(fields.GetNextTokenHex(), 0xFF);
    // The field abc is no number but is used up all the same, so the next call returns the name.
    EXPECT_EQ(fields.GetNextTokenInt(), std::nullopt);
    EXPECT_EQ(fields.GetNextToken(), " a name ");
    EXPECT_EQ(fields.GetNextToken(), longField);
    // Behind the last field the methods differ: a null text, 0 or an exception.
    EXPECT_TRUE(fields.GetNextTokenString().isNull());
    EXPECT_EQ(fields.GetNextTokenIntOrZero(), 0);
    EXPECT_THROW(fields.integer(), TemplateError);
    // GetTokenHex starts again at the front, and the calls for a next field go on from there,
    // hence -3.
    EXPECT_EQ(fields.GetTokenHex(), 0x12ABC);
    EXPECT_EQ(fields.GetNextTokenInt(), -3);

    EXPECT_EQ(HexToBytes("f07d10", 3), hex("F0 7D 10"));
    EXPECT_EQ(HexToBytes("f07d10", 1), hex("F0"));
    // Only three bytes are there, so four are too many. The largest int cannot be doubled into a
    // number of digits without overflow.
    for (const int count : {4, -1, std::numeric_limits<int>::max()})
        EXPECT_EQ(HexToBytes("f07d10", count), std::nullopt);
    EXPECT_EQ(HexToBytes("f0zz", 2), std::nullopt);
}

TEST_F(TemplateReader, AByteFieldReadsAsTheFirstOfItsBytes)
{
    for (const char* field : {"7f", "7", "F07D", " 1", "+a", "-1", "0x1", "zz", "", "1\t2", ",,3"}) {
        SCOPED_TRACE(field);
        // Two readers of the same field, since reading moves each one on.
        Tokens asBytes(field);
        Tokens asByte(field);
        std::optional<int> expected;
        try {
            expected = asBytes.bytes(1).front();
        } catch (const TemplateError&) {
        }
        if (expected) {
            EXPECT_EQ(asByte.byte(), *expected);
            // Both must also stop at the same place, or the fields behind would be read
            // differently.
            EXPECT_EQ(asByte.GetNextToken(), asBytes.GetNextToken());
        } else {
            EXPECT_THROW(asByte.byte(), TemplateError);
        }
    }
}

TEST_F(TemplateReader, APathIsReadOnce)
{
    const QString path = m_installation.filePath("late");
    // That the file is missing is remembered for this path even after its reader is gone, so
    // writing the file does not help. A path spelled differently is looked up anew.
    EXPECT_FALSE(CIniFileJob(path).IsOpen());
    m_installation.write("late", "[s]\r\n");
    EXPECT_FALSE(CIniFileJob(path).IsOpen());
    EXPECT_TRUE(CIniFileJob(m_installation.filePath("LATE")).SelectSection("s"));
}

TEST_F(TemplateReader, ReadersThatOverlapShareOneReadingAndLaterOnesReadAfresh)
{
    // Takes a copy of the reader, whose selection and share in the reading end with the call.
    const auto valueIn = [](CIniFileJob reader) {
        reader.SelectSection("s");
        return reader.ReadInt("k");
    };
    const QString path = m_installation.write("t", "[s]\r\nk=1\r\n");
    auto first = std::make_optional<CIniFileJob>(path);
    m_installation.write("t", "[s]\r\nk=2\r\n");
    auto second = std::make_optional<CIniFileJob>(path);
    // The second reader now keeps the reading alive alone and still sees 1, though the file holds
    // 2.
    first.reset();
    EXPECT_EQ(valueIn(*second), 1);
    second.reset();
    EXPECT_EQ(valueIn(CIniFileJob(path)), 2);
}

TEST_F(TemplateReader, ReadersOnManyThreadsAtOnceShareOneReadingAndOthersAreReadMeanwhile)
{
    QByteArray text = "[s]\r\n";
    // The longer the reading takes, the likelier it is that the threads meet in it.
    for (int i = 0; i < 20'000; ++i)
        text += "k" + QByteArray::number(i) + "=" + QByteArray::number(i) + "\r\n";
    const QString shared = m_installation.write("shared", text);
    const QString other = m_installation.write("other", "[s]\r\nk=1\r\n");

    // Sized before the threads start, so that each thread fills an element of its own and no
    // element moves.
    std::vector<std::optional<CIniFileJob>> readers(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < readers.size(); ++i)
        threads.emplace_back([&, i] { readers[i].emplace(i % 2 == 0 ? shared : other); });
    for (std::thread& thread : threads)
        thread.join();

    // The set compares addresses, not texts. The four readers are all still alive, so one address
    // means one reading.
    std::set<const char*> readings;
    for (std::size_t i = 0; i < readers.size(); i += 2) {
        ASSERT_TRUE(readers[i]->SelectSection("s"));
        EXPECT_EQ(readers[i]->ReadInt("k19999"), 19999);
        readings.insert(readers[i]->ReadString("k0")->data());
    }
    EXPECT_EQ(readings.size(), 1U);
    ASSERT_TRUE(readers[1]->SelectSection("s"));
    EXPECT_EQ(readers[1]->ReadInt("k"), 1);
}

TEST_F(TemplateReader, AListThatMultipliesToAnAbsurdLengthFails)
{
    // Two thousand lines that each name a list of two thousand come to four million.
    QByteArray text = "[list]\r\nsize=2000\r\n";
    for (int i = 0; i < 2000; ++i)
        text += QByteArray::number(i) + "=list\r\n";
    EXPECT_THROW(TemplateSection(read(text), "list").listedSections(), TemplateError);
}

} // namespace
