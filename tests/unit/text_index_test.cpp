// The text index: what it finds, and the work it does when the texts are made to share their slots.
#include "tables/text_index.h"
#include "test_support.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Identity {
    unsigned char map[256];
    Identity() {
        for (int c = 0; c < 256; ++c)
            map[c] = static_cast<unsigned char>(c);
    }
};

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// `count` distinct texts whose FNV-1a hashes agree in their low `bits` bits: the texts of a file made so
// that an index slotted by those bits puts them all in one run.
std::vector<std::string> collidingTexts(size_t count, int bits) {
    std::vector<std::string> texts;
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    const uint64_t wanted = fnv1a("k0") & mask;
    for (uint64_t n = 0; texts.size() < count; ++n) {
        const std::string text = "k" + std::to_string(n);
        if ((fnv1a(text) & mask) == wanted)
            texts.push_back(text);
    }
    return texts;
}

// The probes to add every text and then find each again.
size_t workFor(const std::vector<std::string>& texts) {
    static const Identity identity;
    TextIndex index(identity.map);
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_TRUE(index.add(texts[i].data(), texts[i].size(), static_cast<int64_t>(i)));
    for (size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(index.find(texts[i].data(), texts[i].size()), static_cast<int64_t>(i)) << texts[i];
    EXPECT_EQ(index.find("k", 1), -1);
    return index.probes();
}

} // namespace

TEST(TextIndex, TextsThatShareTheLowBitsOfTheirHashCostNoMoreThanOthers) {
    // Up to 4,096 slots for 2,048 texts: 12 bits hold every slot the index uses.
    const std::vector<std::string> colliding = collidingTexts(2048, 12);
    const std::vector<std::string> half(colliding.begin(), colliding.begin() + 1024);
    const size_t work = workFor(colliding);
    const size_t halfWork = workFor(half);
    EXPECT_LT(work, 8 * colliding.size()) << "probes per text grow with the texts";
    EXPECT_LT(work, 3 * halfWork) << "twice the texts, " << work << " probes against " << halfWork;
}

TEST(TextIndex, FindsTheFirstValueOfEachTextUnderItsFold) {
    unsigned char lower[256];
    for (int c = 0; c < 256; ++c)
        lower[c] = static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    TextIndex index(lower);
    EXPECT_EQ(index.find("a", 1), -1) << "empty";
    EXPECT_TRUE(index.add("Rule", 4, 7));
    EXPECT_TRUE(index.add("RULE", 4, 9)) << "there already: the first value stays";
    EXPECT_TRUE(index.add("a\0b", 3, 1));
    EXPECT_FALSE(index.add("x", 1, -1)) << "no negative values";
    const struct {
        const char* text;
        size_t length;
        int64_t value;
    } cases[] = {{"rule", 4, 7}, {"rUlE", 4, 7},  {"rul", 3, -1}, {"rules", 5, -1},
                 {"a\0b", 3, 1}, {"a\0c", 3, -1}, {"a", 1, -1},   {"x", 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(index.find(c.text, c.length), c.value) << std::string(c.text, c.length);
    index.clear();
    EXPECT_EQ(index.find("rule", 4), -1);
    EXPECT_TRUE(index.add("rule", 4, 3));
    EXPECT_EQ(index.find("RULE", 4), 3);
}
