/*
 * Checks the alphabet and length rule of IsValidLogin and the login kept in a temporary database
 * through StoreLogin, UserLogin and AskForLogin, with FakePrompts supplying typed answers and
 * recording what was asked and shown.
 */
#include "online/Login.h"

#include "storage/Schema.h"

#include "FakePlatform.h"
#include "TempDatabase.h"

#include <gtest/gtest.h>

using namespace tesmi;

namespace {

TEST(LoginTest, AcceptsLatinDigitsUnderscoreOfThreeToNineteen)
{
    // The lengths 3 and 19 pass and 2 and 20 fail; non-Latin letters, spaces, punctuation other
    // than underscore and a trailing newline are all refused.
    for (const char *good : {"abc", "Kwentorbal", "racer_2010", "A234567890123456789", "___"})
        EXPECT_TRUE(IsValidLogin(good)) << good;
    for (const char *bad : {"ab", "A2345678901234567890", "гонщик", "with space", "semi;colon", "", "a-b", "abc\n"})
        EXPECT_FALSE(IsValidLogin(bad)) << bad;
}

class LoginStoreTest : public tesmi::fakes::TempDatabaseTest {};

TEST_F(LoginStoreTest, EmptyUntilStored)
{
    // The schema has to exist before a login can be read or stored.
    EnsureSchema(*db);
    EXPECT_EQ(UserLogin(*db), "");
    StoreLogin(*db, "racer_1");
    EXPECT_EQ(UserLogin(*db), "racer_1");
}

TEST_F(LoginStoreTest, AskingStoresOnlyACheckedLoginAndReplacesTheOldOne)
{
    EnsureSchema(*db);
    fakes::FakePrompts prompts;
    // Each AskForLogin call uses one answer: a refused login shows kLoginRefused and returns
    // nullopt without asking again, and nullopt stands for a cancelled prompt; either way the
    // stored login stays.
    prompts.textAnswers = {QString("racer_1"), QString("гонщик"), std::nullopt, QString("racer_2")};
    EXPECT_EQ(AskForLogin(*db, prompts), "racer_1");
    EXPECT_EQ(AskForLogin(*db, prompts), std::nullopt);
    EXPECT_EQ(prompts.messages, QStringList{kLoginRefused});
    EXPECT_EQ(UserLogin(*db), "racer_1");
    EXPECT_EQ(AskForLogin(*db, prompts), std::nullopt); // cancelled
    EXPECT_EQ(UserLogin(*db), "racer_1");
    EXPECT_EQ(AskForLogin(*db, prompts), "racer_2");
    EXPECT_EQ(UserLogin(*db), "racer_2");
    EXPECT_EQ(prompts.questions, QStringList(4, kLoginPrompt));
}

} // namespace
