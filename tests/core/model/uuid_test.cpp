/*
 * Tests Uuid: generate gives distinct version 4 values written as 36 upper-case characters, parse
 * accepts either case but only the hyphenated 36-character form, and a default Uuid is nil.
 */
#include "Quillmark/core/model/uuid.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <unordered_set>

using quillmark::core::Uuid;

TEST(Uuid, GeneratedIsVersion4InUpperCaseForm) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 200; ++i) {
        Uuid uuid = Uuid::generate();
        std::string text = uuid.toString();
        ASSERT_EQ(text.size(), 36u);
        for (std::size_t k = 0; k < text.size(); ++k) {
            // Hyphens at 8, 13, 18 and 23 split the 32 hex digits into groups of 8, 4, 4, 4 and
            // 12.
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                ASSERT_EQ(text[k], '-') << text;
            } else {
                ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(text[k])) &&
                            !std::islower(static_cast<unsigned char>(text[k])))
                    << text;
            }
        }
        // Character 14 holds the version, and character 19 the variant, which must be 8, 9, A or
        // B.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89AB").find(text[19]), std::string::npos) << text;
        // insert fails only when a value repeats among the 200 values, and it needs std::hash for
        // Uuid.
        EXPECT_TRUE(seen.insert(uuid).second) << "repeated " << text;
    }
}

TEST(Uuid, ParsesEitherCaseAndWritesUpperCase) {
    auto lower = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    auto upper = Uuid::parse("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    ASSERT_TRUE(lower && upper);
    EXPECT_EQ(*lower, *upper);
    EXPECT_EQ(lower->toString(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    // bytes() follows text order: the first byte comes from the first two hex digits and the last
    // byte from the last two.
    EXPECT_EQ(lower->bytes()[0], 0xE6);
    EXPECT_EQ(lower->bytes()[15], 0x5F);
    EXPECT_TRUE(Uuid().isNil());
    EXPECT_EQ(Uuid::parse("00000000-0000-0000-0000-000000000000"), Uuid());
}

TEST(Uuid, RejectsMalformedText) {
    for (const char* text : {
             "",
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5",    // 35 characters
             "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0",  // 37 characters
             "E621E1F8C-36C-495A-93FC-0C247A3E6E5F",   // hyphen moved
             "E621E1F8-C36C-495A-93FC_0C247A3E6E5F",   // wrong separator
             "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",   // not hexadecimal
             "{621E1F8-C36C-495A-93FC-0C247A3E6E5}",   // braces
             "E621E1F8C36C495A93FC0C247A3E6E5F",       // no hyphens
             " 621E1F8-C36C-495A-93FC-0C247A3E6E5F",   // space
         }) {
        EXPECT_FALSE(Uuid::parse(text)) << text;
    }
}
