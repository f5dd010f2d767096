// The element table we ship (ZRElements.plist, made from elements.tsv):
// complete, well-formed, consistent in itself, and in agreement with the Blue
// Obelisk Data Repository (Debian's bodr) wherever bodr has a value, except
// for the differences listed below with their reasons.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "periodic/element_data.h"
#include "source_tree.h"

namespace {

// Read at the first call and kept for the tests that follow, which get it as const. A failed load
// gives an empty array, and the size check in the first test then reports it.
const ElementArray& table() {
    static const ElementArray elements =
        LoadElementTable(testing_support::SourcePath("resources/PeriodicTableRes/ZRElements.plist"))
            .value_or(ElementArray());
    return elements;
}

// Goes by position alone, element n at index n - 1, without looking at the number the element
// carries. It needs a loaded table and n from 1 to 118; the first test proves that the order
// holds. The caller gets its own copy.
ElementDictionary element(int n) { return *table().at(static_cast<std::size_t>(n - 1)).asDictionary(); }

// Together with the three integer keys these are the complete key set of an element, 21 + 3 = 24.
// A key added to the table must be added here as well, or the size check below fails for each
// element.
const std::vector<std::string> kTextKeys{
    "name", "symbol", "atomicWeight", "category", "block", "phase", "electronegativity", "meltingPointC",
    "boilingPointC", "meltingPointPressure", "sublimes", "density", "molarHeatCapacity", "1stIonizationEnergies", "ionicCharge", "oxidationStates",
    "crystalStructure", "electronsPerShell", "electronConfiguration", "yearOfDiscovery", "wikiURL"};

// strtod stops at the first character it cannot use, so the text is a number only if it stopped at
// the very end: "12.011" passes, "[98]" does not. The empty text needs its own test, because there
// the start and the end are the same place.
bool isNumber(const std::string& text) {
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size();
}

// "2.267 g/cm³": a number, one blank, the unit; or "n/a".
bool isValueWithUnit(const std::string& text, const std::string& unit) {
    // A missing value has no unit, so it is accepted before the text is split.
    if (text == "n/a") return true;
    const auto blank = text.find(' ');
    // Splits at the first blank and compares all the rest with the unit. A second blank would
    // therefore land in the unit part and fail, as would a missing blank.
    return blank != std::string::npos && isNumber(text.substr(0, blank)) && text.substr(blank + 1) == unit;
}

}  // namespace

TEST(ElementTable, HoldsTheElementsOneToOneHundredEighteenInOrderWithEveryKeyTyped) {
    ASSERT_EQ(table().size(), 118u);
    for (int n = 1; n <= 118; ++n) {
        SCOPED_TRACE(n);
        const ElementDictionary e = element(n);
        // The lookup checks the number an element carries, so this ties position n - 1 to atomic
        // number n. The other tests fetch elements by position and rest on it.
        ASSERT_TRUE(ElementForAtomicNumber(table(), n));
        for (const char* key : {"atomicNumber", "group", "period"}) {
            // The checks that guard a later access use ASSERT and end the test, since a value that
            // is absent or of another type cannot be examined further.
            ASSERT_TRUE(e.find(key)) << key;
            EXPECT_TRUE(e.get(key).asInt()) << key << " is no integer";
        }
        for (const std::string& key : kTextKeys) {
            ASSERT_TRUE(e.find(key)) << key;
            ASSERT_TRUE(e.get(key).asString()) << key << " is no text";
            EXPECT_FALSE(e.getString(key).empty()) << key;
        }
        // With all the expected keys found above, an equal count leaves no room for an extra or
        // misspelt one.
        EXPECT_EQ(e.size(), kTextKeys.size() + 3) << "unexpected keys";
    }
}

TEST(ElementTable, ValuesComeFromTheVocabulariesAndParse) {
    const std::set<std::string> categories(kCategoryNames.begin(), kCategoryNames.end());
    for (int n = 1; n <= 118; ++n) {
        SCOPED_TRACE(n);
        const ElementDictionary e = element(n);
        EXPECT_TRUE(categories.count(e.getString("category")));
        const std::string phase = e.getString("phase");
        // From element 100 on the table gives no phase, and below that "n/a" is not accepted.
        if (n >= 100)
            EXPECT_EQ(phase, "n/a");
        else
            EXPECT_TRUE(phase == "Solid" || phase == "Liquid" || phase == "Gas") << phase;
        for (const char* key : {"electronegativity", "meltingPointC", "boilingPointC", "meltingPointPressure"}) {
            const std::string v = e.getString(key);
            EXPECT_TRUE(v == "n/a" || isNumber(v)) << key << " " << v;
        }
        EXPECT_TRUE(e.getString("sublimes") == "yes" || e.getString("sublimes") == "no") << e.getString("sublimes");
        const std::string weight = e.getString("atomicWeight");
        // A weight is a plain number or a whole one in brackets. Cutting the first and last
        // character turns "[98]" into "98", which must then parse. Taking front() needs a text
        // that is not empty, which the first test checks.
        EXPECT_TRUE(isNumber(weight) || (weight.front() == '[' && weight.back() == ']' &&
                                         isNumber(weight.substr(1, weight.size() - 2))))
            << weight;
        EXPECT_TRUE(isValueWithUnit(e.getString("density"), "g/cm³"));
        EXPECT_TRUE(isValueWithUnit(e.getString("molarHeatCapacity"), "J/(mol·K)"));
        EXPECT_TRUE(isValueWithUnit(e.getString("1stIonizationEnergies"), "kJ/mol"));
        const std::string year = e.getString("yearOfDiscovery");
        EXPECT_TRUE(year == "Ancient" || (year.size() == 4 && isNumber(year))) << year;
        EXPECT_EQ(e.getString("wikiURL").rfind("https://en.wikipedia.org/wiki/", 0), 0u);
        // The shells add up to the atomic number.
        int electrons = 0;
        // stoi reads one shell and reports how many characters it used; the 2 steps over the comma
        // and blank behind it. For "2, 4" the first round reads 2 and moves to 3, the second reads
        // 4 and moves to 6, past the end, and the sum is 6.
        for (std::size_t at = 0; at < e.getString("electronsPerShell").size();) {
            std::size_t used = 0;
            electrons += std::stoi(e.getString("electronsPerShell").substr(at), &used);
            at += used + 2;
        }
        EXPECT_EQ(electrons, n);
    }
}

// Mended: arsenic's melting point was its sublimation point (615 °C, equal
// to the boiling point shown), and carbon's melting and boiling points were
// both 3642. The rule over every element: a melting point never stands
// equal to a boiling point; an element that sublimes at 101.325 kPa gives
// its melting point only with the pressure it holds at (above 0.101325 MPa,
// where the element melts), else none; a pressure is given only with a
// melting point. The values by hand from the sources the table cites:
// arsenic melts at 817 °C under 3.63 MPa (Gokcen 1989; bodr's 1090 K) and
// sublimes at 615 °C; carbon sublimes at 3642 °C.
TEST(ElementTable, AMeltingPointIsNeverASublimationPoint) {
    // Counted so that the rule inside the loop cannot pass merely because no element says "yes".
    // The count is checked after the loop.
    int subliming = 0;
    for (int n = 1; n <= 118; ++n) {
        SCOPED_TRACE(n);
        const ElementDictionary e = element(n);
        const std::string melting = e.getString("meltingPointC"), boiling = e.getString("boilingPointC");
        const std::string pressure = e.getString("meltingPointPressure");
        // Compared only when both are given, since two missing values would be equal texts.
        if (melting != "n/a" && boiling != "n/a") EXPECT_NE(melting, boiling);
        if (pressure != "n/a") {
            EXPECT_NE(melting, "n/a") << "a pressure with no melting point";
            EXPECT_GT(std::strtod(pressure.c_str(), nullptr), 0.101325);
        }
        if (e.getString("sublimes") == "yes") {
            ++subliming;
            // Either way out is enough: carbon gives no melting point at all, and arsenic gives
            // one together with its pressure.
            EXPECT_TRUE(melting == "n/a" || pressure != "n/a") << "a sublimation point read as the melting point";
        }
    }
    EXPECT_EQ(subliming, 2);
    EXPECT_EQ(element(33).getString("meltingPointC"), "817");
    EXPECT_EQ(element(33).getString("meltingPointPressure"), "3.63");
    EXPECT_EQ(element(33).getString("boilingPointC"), "615");
    EXPECT_EQ(element(6).getString("meltingPointC"), "n/a");
    EXPECT_EQ(element(6).getString("boilingPointC"), "3642");
}

TEST(ElementTable, CategoriesMatchTheirListsAndGroupsAgreeWithBlocks) {
    // There is no list for the transition metals: a symbol found in none of these is expected to
    // be one. An element left out here by mistake would therefore fail with "Transition Metal" as
    // the expected category.
    const std::map<std::string, std::string> lists{
        {"Alkali Metal", "Li Na K Rb Cs Fr"},
        {"Alkali Earth Metal", "Be Mg Ca Sr Ba Ra"},
        {"Metal", "Al Ga In Sn Tl Pb Bi Po Nh Fl Mc Lv"},
        {"Metalloid", "B Si Ge As Sb Te"},
        {"Halogen", "F Cl Br I At Ts"},
        {"Noble Gas", "He Ne Ar Kr Xe Rn Og"},
        {"Nonmetal", "H C N O P S Se"},
        {"Lanthanide", "La Ce Pr Nd Pm Sm Eu Gd Tb Dy Ho Er Tm Yb Lu"},
        {"Actinide", "Ac Th Pa U Np Pu Am Cm Bk Cf Es Fm Md No Lr"}};
    std::map<std::string, std::string> categoryOf;
    for (const auto& [category, symbols] : lists) {
        std::string symbol;
        // Runs one step past the last character, so that the last symbol is stored too. With "Li
        // Na" the blank at 2 stores Li and the end at 5 stores Na. The end is tested first, so the
        // text is not indexed beyond its size.
        for (std::size_t at = 0; at <= symbols.size(); ++at) {
            if (at == symbols.size() || symbols[at] == ' ') {
                categoryOf[symbol] = category;
                symbol.clear();
            } else {
                symbol += symbols[at];
            }
        }
    }
    const std::set<std::string> gases{"H", "He", "N", "O", "F", "Ne", "Cl", "Ar", "Kr", "Xe", "Rn"};
    for (int n = 1; n <= 118; ++n) {
        const ElementDictionary e = element(n);
        const std::string symbol = e.getString("symbol");
        SCOPED_TRACE(symbol);
        const auto listed = categoryOf.find(symbol);
        EXPECT_EQ(e.getString("category"), listed == categoryOf.end() ? "Transition Metal" : listed->second);
        const std::int64_t group = e.getInt("group");
        const std::string block = e.getString("block");
        // Two runs of 15 elements that all carry group 3. They are taken out first because the
        // group alone would send them to the d-block branch.
        const bool fRow = (n >= 57 && n <= 71) || (n >= 89 && n <= 103);
        if (fRow) {
            EXPECT_EQ(group, 3);
            EXPECT_EQ(block, "f");
        } else if (group <= 2 || n == 2) {
            // Helium needs its exception because it stands in group 18 and would otherwise be
            // expected in the p-block.
            EXPECT_EQ(block, "s");
        } else if (group <= 12) {
            EXPECT_EQ(block, "d");
        } else {
            EXPECT_EQ(block, "p");
        }
        // The branches above would take a group of 0 for the s-block and one of 19 for the
        // p-block, so the range is checked separately.
        EXPECT_GE(group, 1);
        EXPECT_LE(group, 18);
        // The bounds are the last atomic numbers of periods 1 to 6. Iron, 26, is above 18 and not
        // above 36, so it belongs to period 4.
        EXPECT_EQ(e.getInt("period"), n <= 2 ? 1 : n <= 10 ? 2 : n <= 18 ? 3 : n <= 36 ? 4 : n <= 54 ? 5 : n <= 86 ? 6 : 7);
        // From 100 on the phase is "n/a", which the vocabulary test checks.
        if (n < 100) {
            const std::string expected = gases.count(symbol) ? "Gas" : (symbol == "Br" || symbol == "Hg") ? "Liquid" : "Solid";
            EXPECT_EQ(e.getString("phase"), expected);
        }
    }
    // The conventional weights of the elements given as an interval.
    for (const auto& [n, weight] : std::map<int, std::string>{{1, "1.008"}, {3, "6.94"}, {5, "10.81"}, {6, "12.011"},
                                                              {7, "14.007"}, {8, "15.999"}, {12, "24.305"},
                                                              {14, "28.085"}, {16, "32.06"}, {17, "35.45"},
                                                              {18, "39.95"}, {35, "79.904"}, {81, "204.38"},
                                                              {82, "207.2"}, {43, "[98]"}})
        EXPECT_EQ(element(n).getString("atomicWeight"), weight) << n;
}

// ---- agreement with bodr ------------------------------------------------------

namespace {

// The numbers stay in the units of the source, kelvin and electronvolts, and are converted only
// where they are compared. A field whose text is no number has no entry.
struct BodrElement {
    std::string symbol, name;
    std::map<std::string, double> values;  // by dictRef without "bo:"
};

// Gives the elements by atomic number, or an empty map if the document cannot be read, which the
// caller has to check. XML_PARSE_NONET keeps the parser from fetching anything over the network.
// The document is freed at the end, after the texts have been copied out of it.
std::map<int, BodrElement> readBodr(const std::string& path) {
    std::map<int, BodrElement> out;
    xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING);
    if (!doc) return out;
    for (xmlNodePtr atom = xmlDocGetRootElement(doc)->children; atom; atom = atom->next) {
        // The children of a node include the blank text between the tags, so the node type is
        // tested before the name. xmlStrcmp gives 0 for equal names, so a nonzero result skips the
        // node.
        if (atom->type != XML_ELEMENT_NODE || xmlStrcmp(atom->name, BAD_CAST "atom")) continue;
        BodrElement e;
        int number = -1;
        for (xmlNodePtr field = atom->children; field; field = field->next) {
            if (field->type != XML_ELEMENT_NODE) continue;
            auto attribute = [&](const char* name) {
                // libxml hands out a copy that the caller must free, so the text moves into a
                // std::string first. An absent attribute comes back as null and is read as an
                // empty text.
                xmlChar* v = xmlGetProp(field, BAD_CAST name);
                std::string s = v ? reinterpret_cast<const char*>(v) : "";
                xmlFree(v);
                return s;
            };
            std::string ref = attribute("dictRef");
            // Leaves the bare name, "ionization" from "bo:ionization", which is the form used by
            // the lookups and by the list of known differences.
            if (ref.rfind("bo:", 0) == 0) ref = ref.substr(3);
            if (!xmlStrcmp(field->name, BAD_CAST "label")) {
                if (ref == "symbol") e.symbol = attribute("value");
                if (ref == "name") e.name = attribute("value");
            } else if (!xmlStrcmp(field->name, BAD_CAST "scalar")) {
                xmlChar* text = xmlNodeGetContent(field);
                const std::string content = text ? reinterpret_cast<const char*>(text) : "";
                xmlFree(text);
                char* end = nullptr;
                const double value = std::strtod(content.c_str(), &end);
                // If strtod has not moved, there was no number at the start, and the key stays
                // absent instead of standing at 0.
                if (end != content.c_str()) e.values[ref] = value;
                if (ref == "atomicNumber") number = static_cast<int>(value);
            }
        }
        // An atom without a usable number still has the -1 it began with and is left out, as is
        // one numbered 0. The fields may come in any order, so this waits until all of them are
        // read.
        if (number >= 1) out[number] = e;
    }
    xmlFreeDoc(doc);
    return out;
}

// Where our table and bodr 10 differ by more than the tolerances, and why.
const std::map<std::pair<int, std::string>, std::string> kKnownDifferences{
    {{113, "name"}, "bodr keeps the placeholder name Ununtrium and symbol Uut (named nihonium, Nh, in 2016)"},
    {{115, "name"}, "bodr keeps the placeholder name Ununpentium, Uup (moscovium, Mc)"},
    {{116, "name"}, "bodr gives livermorium the symbol Fl, which is flerovium's (livermorium is Lv)"},
    {{117, "name"}, "bodr keeps the placeholder name Ununseptium, Uus (tennessine, Ts)"},
    {{118, "name"}, "bodr keeps the placeholder name Ununoctium, Uuo (oganesson, Og)"},
    {{4, "boilingpoint"}, "bodr has 3243 K, an old value; current handbooks give 2469 °C (2742 K)"},
    {{5, "meltingpoint"}, "bodr 2365 K; the handbook gives 2077 °C (2350 K)"},
    {{5, "boilingpoint"}, "bodr 4275 K; we take the handbook's 4000 °C (4273 K); ours differs by 2 K"},
    {{6, "boilingpoint"}, "bodr 5100 K; carbon sublimes at 101.325 kPa, at 3642 °C (3915 K)"},
    {{12, "boilingpoint"}, "bodr 1380 K (1107 °C); current handbooks give 1090 °C"},
    {{14, "boilingpoint"}, "bodr 2630 K is far below every current reference (3265 °C, 3538 K)"},
    {{23, "meltingpoint"}, "bodr 2163 K is an older measurement; the handbook gives 1910 °C (2183 K)"},
    {{23, "boilingpoint"}, "bodr 3650 K is an older value; the handbook gives 3407 °C"},
    {{24, "meltingpoint"}, "bodr 2130 K is the old value; the handbook gives 1907 °C (2180 K)"},
    {{25, "boilingpoint"}, "bodr 2235 K is the old value; the handbook gives 2061 °C"},
    {{26, "boilingpoint"}, "bodr 3023 K is the old value; the handbook gives 2861 to 2862 °C"},
    {{27, "boilingpoint"}, "bodr 3143 K is the old value; the handbook gives 2927 °C"},
    {{28, "boilingpoint"}, "bodr 3005 K is the old value; the handbook gives 2913 °C"},
    {{31, "boilingpoint"}, "bodr 2478 K is the old value; the handbook gives 2229 °C"},
    {{33, "boilingpoint"}, "bodr 876 K; the sublimation point is 615 °C (888 K)"},
    {{43, "meltingpoint"}, "bodr 2477 K is the old value; the handbook gives 2157 °C"},
    {{43, "ionization"}, "bodr 7.28 eV is the old value; the NIST ASD gives 7.11938 eV"},
    {{56, "boilingpoint"}, "bodr 2078 K is the old value; current references give 1845 °C"},
    {{76, "boilingpoint"}, "bodr 5300 K (5027 °C); the handbook gives 5012 °C"},
    {{88, "boilingpoint"}, "bodr 1413 K is an old estimate; current references give 1737 °C"},
    {{89, "ionization"}, "bodr 5.17 eV is an old estimate; the NIST ASD gives the measured 5.380226 eV"},
    {{103, "ionization"}, "bodr 4.9 eV is an estimate; the NIST ASD gives the 2015 measurement, 4.96 eV"},
};

// An entry excuses that one property of that one element, however large the difference is. The key
// "name" covers the symbol as well.
bool known(int n, const std::string& what) { return kKnownDifferences.count({n, what}) > 0; }

}  // namespace

TEST(ElementTable, AgreesWithTheBlueObeliskDataRepositoryOrSaysWhyNot) {
    const auto bodr = readBodr("/usr/share/bodr/elements.xml");
    // Ends the test here when the file is absent, because at() below throws for a missing element.
    ASSERT_GE(bodr.size(), 118u) << "bodr's elements.xml is missing (package bodr)";
    int compared = 0;
    for (int n = 1; n <= 118; ++n) {
        const ElementDictionary ours = element(n);
        const BodrElement& theirs = bodr.at(n);
        SCOPED_TRACE(ours.getString("symbol"));
        if ((theirs.symbol != ours.getString("symbol") || theirs.name != ours.getString("name")) && !known(n, "name"))
            ADD_FAILURE() << "name or symbol: bodr " << theirs.symbol << " " << theirs.name;
        // Gives nothing for an unknown value, and each comparison below is then skipped instead of
        // failing.
        auto bodrValue = [&](const std::string& key) -> std::optional<double> {
            const auto it = theirs.values.find(key);
            if (it == theirs.values.end() || it->second == 0) return std::nullopt;  // bodr's 0 means unknown
            return it->second;
        };
        if (auto period = bodrValue("period")) {
            EXPECT_EQ(ours.getInt("period"), *period);
        }
        if (auto en = bodrValue("electronegativityPauling"); en && ours.getString("electronegativity") != "n/a") {
            EXPECT_NEAR(*DecimalValue(ours.getString("electronegativity")), *en, 0.05);
            ++compared;
        }
        if (auto ie = bodrValue("ionization"); ie && ours.getString("1stIonizationEnergies") != "n/a") {
            // One electronvolt per atom is 96.485 kJ/mol, so carbon's 1086.5 kJ/mol is about 11.26
            // eV. The tolerance is relative, one percent of the other value.
            const double ev = *DecimalValue(ours.getString("1stIonizationEnergies")) / 96.485;
            if (std::fabs(ev - *ie) > 0.01 * *ie && !known(n, "ionization"))
                ADD_FAILURE() << "first ionization " << ev << " eV, bodr " << *ie;
            ++compared;
        }
        for (const auto& [key, ourKey] : {std::pair<std::string, std::string>{"meltingpoint", "meltingPointC"},
                                          {"boilingpoint", "boilingPointC"}}) {
            const auto kelvin = bodrValue(key);
            if (!kelvin || ours.getString(ourKey) == "n/a") continue;
            // Our Celsius is raised to kelvin before the two are subtracted. For arsenic's boiling
            // point 615 + 273.15 - 876 = 12.15 K, which is more than the 10 K allowed, so it needs
            // its entry in the list above.
            const double difference = *DecimalValue(ours.getString(ourKey)) + 273.15 - *kelvin;
            if (std::fabs(difference) > 10 && !known(n, key))
                ADD_FAILURE() << key << " differs from bodr by " << difference << " K";
            ++compared;
        }
    }
    // Values missing on either side are skipped, so a renamed key could empty the comparisons
    // without a failure. The count, which includes the known differences, guards against that.
    EXPECT_GT(compared, 250) << "too few values compared to mean anything";
}
